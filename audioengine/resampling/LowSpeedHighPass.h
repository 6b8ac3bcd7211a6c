#pragma once

#include <array>

namespace vexolin::audioengine
{
// The 20 Hz high-pass that removes the rumble slow playback brings into the audible range: a
// second-order cookbook high-pass (Q 0.7) fixed for 44100 Hz whatever the engine rate, in float
// coefficients and float state, one state per channel.
class LowSpeedHighPass
{
public:
    struct Coefficients
    {
        float b0; // also b2
        float b1;
        float c1; // feedback of y[n-1]
        float c2; // feedback of y[n-2]
    };
    static Coefficients coefficients();

    void clear();

    // Replaces each sample of both channels by the filter output when dryWeight is 0; otherwise
    // mixes dryWeight of the input with the rest of the filter output. The state runs on either way.
    // The two channels are separate buffers.
    void process(float* left, float* right, int count, float dryWeight);

private:
    struct ChannelState
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };
    std::array<ChannelState, 2> state{};
};
} // namespace vexolin::audioengine
