#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/SerialAudioInterface.h"
#include "foundation/parameter/EnumConverter.h"
#include "foundation/parameter/EnumStringConverter.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "foundation/signals/ScopedConnection.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace vexolin::audioengine
{
// The trans gate: each cycle of a beat fraction ("Time ") passes its first half at full level and
// its second half at 1 - depth ("Wet/Dry"), the cycles aligned on the beat grid of the clip the
// gate sits on. Every change of level is ramped over 64 samples.
class TransAudioProcess : public AudioProcess, public parameter::ParameterGroup, public SerialAudioInterface
{
public:
    using DepthParameter =
        parameter::Parameter<parameter::LinearConverter<float>, parameter::FormattedStringConverterLite<float>>;
    using BeatFractionParameter =
        parameter::Parameter<parameter::EnumConverter<double>, parameter::TransEnumStringConverter<double>>;

    // The period of a gate that stays open.
    static constexpr std::uint32_t openPeriod = 2147483647u;

    explicit TransAudioProcess(std::string name);

    // The number of beats in the shortest whole number of cycles of `beats` beats (at least 1).
    static int cycleLength(double beats);

    std::uint32_t getTypeCode() const override;
    bool prepare(int blockSize, bool realtime) override;
    // Restarts the cycle.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;

    std::uint32_t getPeriod() const;
    float getStartBpm() const { return startBpm; }
    int getCycleBeats() const { return cycleBeats; }

    DepthParameter wetDry;
    BeatFractionParameter beatTime;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    struct GateState
    {
        std::uint32_t period = openPeriod;
        int phase = 0;
        float currentGain = 0.0f;
        float targetGain = 0.0f;
        std::recursive_mutex lock;
    };

    // Marks the cycles to be aligned on the next beat.
    static constexpr int alignOnNextBeat = -66666;

    void applyEvents(EventBuffer* events);
    void gate(AudioProcessBuffer& out);
    void updateTiming(bool silentBlock);
    // The cycle's phase from the clip's beats around the position, before the modulo.
    double phaseFromBeats(double position, int previousBeat, int nextBeat, int beatIndex, double beats,
                          double speed);

    float startBpm = 120.0f;
    std::unique_ptr<GateState> state;
    int cycleBeats = 0;
    int cycleAnchor = 0;
    float previousDepth = 0.0f;
    lite::signals::ScopedConnection listeners[2];
};
} // namespace vexolin::audioengine
