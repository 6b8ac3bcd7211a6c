#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/KnobEffect.h"
#include "audioengine/effects/KnobPath.h"
#include "audioengine/effects/StereoBiquad.h"

#include <memory>

namespace vexolin::audioengine
{
// "Hi-Lo Cut": below 0 a fourth-order low-pass sweeps from 20 kHz down to 20 Hz, above 0 a
// fourth-order high-pass sweeps from 20 Hz up to 20 kHz.
class FilterAudioProcess : public KnobEffect
{
public:
    explicit FilterAudioProcess(std::string name);
    std::uint32_t getTypeCode() const override;

    // The corner frequencies of the two sides for a knob value (the neutral side gives the
    // corner that lets everything through).
    static double lowPassFrequency(float knob);
    static double highPassFrequency(float knob);

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    struct Side
    {
        BiquadCoefficients coefficients;
        StereoBiquad first{&coefficients};
        StereoBiquad second{&coefficients};
        KnobPath path;
    };
    struct State
    {
        Side lowPass;
        Side highPass;
        AudioProcessBuffer work;
    };

    void createState() override;
    void resetState() override;
    void renderKnob(AudioProcessBuffer& out) override;
    void applyEvents(EventBuffer* events) override;
    // A silent or bypassed stretch leaves the previous knob value, so the filter glides from there.
    bool tracksKnobWhileIdle() const override { return false; }

    void runSide(Side& side, AudioProcessBuffer& out, bool neutral, float start, float target,
                 double (*frequencyOf)(float), void (BiquadCoefficients::*tune)(double, double));

    std::unique_ptr<State> state;
};
} // namespace vexolin::audioengine
