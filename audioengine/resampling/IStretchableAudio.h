#pragma once

namespace vexolin::audioengine
{
// The pull interface of the resampler and the time stretch: a stage that writes audio for a
// position of its source on request.
class IStretchableAudio
{
public:
    virtual ~IStretchableAudio() = default;

    // Writes count samples of both channels for the source starting at position (in source
    // samples), advancing speed source samples per output sample. ratio is the tempo ratio a time
    // stretcher applies; jump says that position does not continue the previous call.
    virtual void process(double position, double speed, double ratio, float* left, float* right,
                         int count, bool jump) = 0;
};
} // namespace vexolin::audioengine
