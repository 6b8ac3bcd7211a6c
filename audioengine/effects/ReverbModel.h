#pragma once

#include <cstdint>
#include <vector>

namespace vexolin::audioengine
{
// The reverb core: a pre-delay, eight parallel damped comb filters and four series all-passes per
// channel, in the classic public-domain "Freeverb" arrangement, tuned in samples at 44.1 kHz and
// used as they are at any rate.
//
//     ReverbModel model(44100);
//     model.prepare(64);
//     model.setWet(0.5f); model.setDry(0.5f); model.setRoomSize(0.3f);
//     bool tailDone = model.process(inL, inR, outL, outR, 64);
class ReverbModel
{
public:
    explicit ReverbModel(int sampleRate);

    // Sizes the delay lines and sets the defaults; only the first call does anything.
    void prepare(int blockSize);
    // Clears every delay line, unless frozen.
    void mute();

    void setRoomSize(float value);
    float getRoomSize() const;
    void setWet(float value);
    float getWet() const;
    void setDry(float value);
    float getDry() const;
    void setPreDelay(double seconds);
    // 0.5 and above freezes the tail: it circulates for ever and takes no new input.
    void setMode(float value);

    // outL/outR = dry x input + wet x reverb (both may be the inputs). True once the tail has
    // decayed below an energy of 1e-8 per sample, or when the reverb is effectively dry.
    bool process(const float* inL, const float* inR, float* outL, float* outR, int n);

private:
    // A power-of-two ring read `length` samples behind its write position.
    struct DelayLine
    {
        void resize(int delayLength, std::uint32_t ringSize);
        float& at(int delay) { return samples[(counter - delay) & mask]; }
        float& current() { return samples[counter & mask]; }

        std::vector<float> samples;
        int length = 0;
        std::uint32_t mask = 0;
        std::uint32_t counter = 0;
    };
    struct Comb
    {
        DelayLine line;
        float feedback = 0.0f;
        float damp1 = 0.0f;
        float damp2 = 0.0f;
        float store = 0.0f;
    };

    static constexpr int combCount = 8;
    static constexpr int allPassCount = 4;

    void update();
    void processChunk(const float* inL, const float* inR, float* outL, float* outR, int n, double& energy);

    float roomSize = 0.0f, damp = 0.0f, wet = 0.0f, wet1 = 0.0f, wet2 = 0.0f, dry = 0.0f, width = 0.0f,
          mode = 0.0f, gain = 0.0f, feedback = 0.0f, damping = 0.0f;
    Comb combsL[combCount], combsR[combCount];
    DelayLine allPassL[allPassCount], allPassR[allPassCount];
    DelayLine preDelayLine;
    std::vector<float> delayed, accumulatorL, accumulatorR;
    int sampleRate;
    bool prepared = false;
};
} // namespace vexolin::audioengine
