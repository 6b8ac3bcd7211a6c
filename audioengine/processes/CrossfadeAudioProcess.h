#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "foundation/signals/ScopedConnection.h"

#include <mutex>

namespace vexolin::audioengine
{
// The level of one lane of a transition through one of four gain curves (CrossfadeCurves.h).
// Gain changes ramp at most maxGainStep per sample, so a full-scale jump takes several blocks.
// The gain is 0 until "Level" (0 ... 100) is first set.
class CrossfadeAudioProcess : public AudioProcess, public parameter::ParameterGroup
{
public:
    using LevelParameter =
        parameter::Parameter<parameter::LinearConverter<float>, parameter::FormattedStringConverterLite<float>>;

    // A fade-out lane runs its curve on 100 - level.
    CrossfadeAudioProcess(std::string name, bool fadeOut);

    bool prepare(int blockSize, bool realtime) override;
    // The next block starts at the current curve value, without a ramp.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    void setCrossfadeType(int type);
    int getCrossfadeType() const;
    // Recomputes the curve gain from "Level"; runs whenever "Level" or the type changes.
    void updateGain();

    LevelParameter level;

private:
    void applyGain(const AudioProcessBuffer& in, AudioProcessBuffer& out, float target);

    float currentGain = 0.0f;
    float previousGain = 0.0f;
    const bool fadeOut;
    int crossfadeType = 1;
    // Guards the gains and the type against the audio thread.
    mutable std::recursive_mutex lock;
    lite::signals::ScopedConnection levelListener;
};
} // namespace vexolin::audioengine
