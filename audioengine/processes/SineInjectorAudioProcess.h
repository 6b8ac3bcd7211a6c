#pragma once

#include "audioengine/graph/AudioProcess.h"

#include <cstdint>

namespace vexolin::audioengine
{
// A test-tone generator: adds a sine to both channels of its input, sweeping exponentially from
// the start to the end frequency over the sweep period and then starting again.
class SineInjectorAudioProcess : public AudioProcess
{
public:
    // Sweeps 440 to 880 Hz over 4 s at -12 dB.
    explicit SineInjectorAudioProcess(std::string name);

    // Restarts the oscillator at phase 0 and the sweep at its start.
    void setSweep(double startHz, double endHz, double seconds);
    void setLevelDb(double decibels);

    bool prepare(int blockSize, bool realtime) override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

private:
    void setStepAngle(double frequency);
    void advanceSweep(int samples);

    double gain = 0.0;
    // The oscillator is a rotating phasor: no sin() per sample.
    double s = 0.0;
    double c = 1.0;
    double stepSin = 0.0;
    double stepCos = 1.0;
    double startFrequency = 110.0;
    double endFrequency = 110.0;
    std::int64_t period;
    std::int64_t counter = 0;
};
} // namespace vexolin::audioengine
