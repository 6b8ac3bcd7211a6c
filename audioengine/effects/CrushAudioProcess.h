#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/effects/KnobEffect.h"
#include "audioengine/effects/KnobPath.h"
#include "audioengine/effects/StereoBiquad.h"

#include <memory>

namespace vexolin::audioengine
{
// "Crush": below 0 the signal is held in steps (sample-rate reduction, every 22 samples at -100);
// above 0 a band-limited, stepped copy of the signal is added to its high-passed self.
class CrushAudioProcess : public KnobEffect
{
public:
    // What the positive side does for a knob value k >= 0.
    struct PositiveSide
    {
        double highPassFrequency;
        double lowPassFrequency;
        double stepLength; // samples between new held values
        double mix;        // weight of the signal in each held value
    };

    explicit CrushAudioProcess(std::string name);
    std::uint32_t getTypeCode() const override;

    static PositiveSide positiveSide(float knob);
    // Samples between held values on the negative side; no stepping at 1 or less.
    static double negativeStepLength(float knob);

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    struct State
    {
        BiquadCoefficients highPassCoefficients;
        BiquadCoefficients lowPassCoefficients;
        StereoBiquad highPass{&highPassCoefficients};
        StereoBiquad lowPass{&lowPassCoefficients};
        KnobPath path;
        AudioProcessBuffer work;
        AudioProcessBuffer band;
    };

    void createState() override;
    void resetState() override;
    void renderKnob(AudioProcessBuffer& out) override;
    void applyEvents(EventBuffer* events) override;
    void knobSetByEvent() override;
    void tune(float knobValue);
    void addSteppedBand(float* left, float* right, int offset, int length, float knobValue);
    void holdInSteps(AudioProcessBuffer& out, float knobValue);

    std::unique_ptr<State> state;
    float holdCounter = -1.0f;
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
};
} // namespace vexolin::audioengine
