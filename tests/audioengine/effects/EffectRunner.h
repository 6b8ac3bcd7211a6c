#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/AudioProcess.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vexolin::audioengine::testing
{
constexpr int effectBlockSize = 64;
constexpr double effectSampleRate = 44100.0;

// Deterministic white noise, interleaved stereo, uniform in [-amplitude, amplitude].
inline std::vector<float> stereoNoise(int frames, float amplitude, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-amplitude, amplitude);
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * 2);
    for (float& s : interleaved)
        s = sample(random);
    return interleaved;
}

// Runs `effect` over an interleaved stereo signal in engine blocks, as the graph would; `beforeBlock`
// may move knobs before each block. Returns the interleaved output.
inline std::vector<float> runEffect(AudioProcess& effect, const std::vector<float>& interleaved,
                                    const std::function<void(int block)>& beforeBlock = {})
{
    AudioProcessBuffer in(2, effectBlockSize);
    AudioProcessBuffer out(2, effectBlockSize);
    std::vector<float> result(interleaved.size());
    const int frames = static_cast<int>(interleaved.size() / 2);
    for (int start = 0, block = 0; start < frames; start += effectBlockSize, ++block)
    {
        const int n = std::min(effectBlockSize, frames - start);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                in.channels[c][i] = interleaved[2 * static_cast<std::size_t>(start + i) + c];
        in.validLength = n;
        in.silent = false;
        if (beforeBlock)
            beforeBlock(block);
        effect.process(in, out, nullptr, nullptr);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                result[2 * static_cast<std::size_t>(start + i) + c] = out.silent ? 0.0f : out.channels[c][i];
    }
    return result;
}

// The same signal through sox with `effects` (sox's own effect arguments).
std::vector<float> soxEffect(const std::vector<float>& interleaved, const std::vector<std::string>& effects);

// Largest |a - b| over the frames from `fromFrame` on.
double maxDifferenceFrom(const std::vector<float>& a, const std::vector<float>& b, int fromFrame);
} // namespace vexolin::audioengine::testing
