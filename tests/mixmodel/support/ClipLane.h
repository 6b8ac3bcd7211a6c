#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/resampling/StereoResampler.h"
#include "mixmodel/clip/AudioClip.h"

#include <functional>

// Stands in for the mix sequencer's lane: lends its resampler to the clip and renders it one
// engine block at a time with the transport's block state.
class ClipLane
{
public:
    static constexpr int blockSize = 64;

    ClipLane() : in(2, blockSize), out(2, blockSize)
    {
        in.clear();
        in.validLength = blockSize;
    }

    // One block from position at rate; shape may set further block state before the render.
    vexolin::audioengine::AudioProcessBuffer& play(AudioClip& clip, double position, double rate = 1.0,
                                                   const std::function<void(vexolin::audioengine::AudioProcessBuffer&)>& shape = {})
    {
        in.position = position;
        in.rate = rate;
        in.rateFactor = 1.0;
        in.silent = false;
        in.glide = in.search = in.discontinuity = in.forced = false;
        if (shape)
            shape(in);
        if (lendResampler)
            clip.setStereoResampler(&resampler);
        clip.process(in, out, nullptr, nullptr);
        return out;
    }

    // Consecutive blocks at rate 1 from position 0 into one channel of samples.
    std::vector<float> playFromStart(AudioClip& clip, int blocks, int channel = 0)
    {
        std::vector<float> samples;
        for (int b = 0; b < blocks; ++b)
        {
            const auto& block = play(clip, b * static_cast<double>(blockSize));
            for (int i = 0; i < blockSize; ++i)
                samples.push_back(block.silent ? 0.0f : block.channels[channel][i]);
        }
        return samples;
    }

    vexolin::audioengine::StereoResampler resampler{false, vexolin::audioengine::StereoResampler::defaultMaxRate};
    bool lendResampler = true;
    vexolin::audioengine::AudioProcessBuffer in;
    vexolin::audioengine::AudioProcessBuffer out;
};
