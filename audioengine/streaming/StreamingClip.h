#pragma once

namespace vexolin::audioengine
{
// What the streaming road knows of a clip: the owner named in its buffer's block returns. The mix
// model's audio clip implements it; the engine never reaches the clip through it.
class StreamingClip
{
public:
    virtual ~StreamingClip() = default;
};
} // namespace vexolin::audioengine
