#pragma once

#include <cstdint>

class AudioClip;

namespace vexolin::audioengine
{
// What the streaming road knows of a clip: the owner named in its buffer's block returns. The mix
// model's audio clip implements it; the engine never reaches the clip through it. The output
// manager asks an owner the two questions below while one of its buffers' streams is held
// (CaterpillarStream::Delivery), so an owner closes its streams before its own destruction begins.
class StreamingClip
{
public:
    virtual ~StreamingClip() = default;

    // The clip as the mix editor's sequencers hold it (their hasClip compares this pointer).
    virtual AudioClip* getSequencedClip() = 0;
    // The library id of the clip's track, for the log; may throw when it cannot be read.
    virtual std::int64_t getLibraryId() = 0;
};
} // namespace vexolin::audioengine
