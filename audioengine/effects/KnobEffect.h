#pragma once

#include "audioengine/effects/EffectEvents.h"
#include "audioengine/graph/AudioProcess.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"

#include <algorithm>
#include <mutex>

namespace vexolin::audioengine
{
// The frame shared by the one-knob effects (filter, peaking band, crush): a bipolar knob from -100
// to +100 with 0 neutral, set from the editor or by the events of the effect's id, and a DSP state
// made by the first prepare. Subclasses render one block in renderKnob.
class KnobEffect : public AudioProcess, public parameter::ParameterGroup
{
public:
    using KnobParameter =
        parameter::Parameter<parameter::LinearConverter<float>, parameter::FormattedStringConverterLite<float>>;

    // The knob is named "CutOff" or "Crush" and labelled `label`; events of `eventId` move it.
    KnobEffect(std::string name, const char* knobName, const char* label, std::uint32_t eventId);

    // Builds the DSP state and resets on the first call only.
    bool prepare(int blockSize, bool realtime) override;
    // Knob to 0 and the DSP state to its neutral setting.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;

    KnobParameter knob;

protected:
    virtual void createState() = 0;
    virtual void resetState() = 0;
    // Runs under the DSP lock on a block that is neither silent nor bypassed.
    virtual void renderKnob(AudioProcessBuffer& out) = 0;
    // Applies the block's events of the effect's id, through applyKnobEvents with the event type.
    virtual void applyEvents(EventBuffer* events) = 0;
    // An event moved the knob.
    virtual void knobSetByEvent() {}
    // Whether the previous knob value follows the knob through silent or bypassed blocks.
    virtual bool tracksKnobWhileIdle() const { return true; }

    float previousKnob = 0.0f;
    std::recursive_mutex dspLock;

    // Parameter type 0 sets the knob's normalised value, limited to [0, 1].
    template <class EventType>
    void applyKnobEvents(EventBuffer* events)
    {
        applyEffectEvents<EventType>(events, eventId, [this](const EventType& event) {
            if (event.m_parameterType != 0)
                return;
            knob.setNormalisedValue(std::clamp(event.m_value, 0.0, 1.0), false);
            knobSetByEvent();
        });
    }

private:
    const std::uint32_t eventId;
    bool stateCreated = false;
};
} // namespace vexolin::audioengine
