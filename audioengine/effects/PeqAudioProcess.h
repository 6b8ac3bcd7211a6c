#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/KnobEffect.h"
#include "audioengine/effects/KnobPath.h"
#include "audioengine/effects/StereoBiquad.h"

#include <memory>

namespace vexolin::audioengine
{
// "Peaking EQ": a resonant band whose centre follows the knob (20 Hz at -100, 632 Hz at 0, 20 kHz
// at +100) and whose boost grows with the knob's distance from 0, up to about 15 dB.
class PeqAudioProcess : public KnobEffect
{
public:
    explicit PeqAudioProcess(std::string name);
    std::uint32_t getTypeCode() const override;

    static double bandFrequency(float knob);
    static double bandGainDb(float knob);

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    struct State
    {
        BiquadCoefficients coefficients;
        StereoBiquad section{&coefficients};
        KnobPath path;
        AudioProcessBuffer work;
    };

    void createState() override;
    void resetState() override;
    void renderKnob(AudioProcessBuffer& out) override;
    void applyEvents(EventBuffer* events) override;
    void tune(float knobValue);

    std::unique_ptr<State> state;
};
} // namespace vexolin::audioengine
