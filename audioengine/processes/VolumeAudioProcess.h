#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "foundation/parameter/BoolConverter.h"
#include "foundation/parameter/BoolStringConverter.h"
#include "foundation/parameter/EqStringConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "foundation/parameter/SkewConverter.h"
#include "foundation/signals/ScopedConnection.h"

#include <atomic>

namespace vexolin::audioengine
{
// A gain in decibels with a mute switch. Each block ramps from the gain reached by the last block
// to the target, folding in the input's pending gain. Only "Volume" is in the parameter group;
// owners reach "Mute" as a member. The parameters act on the sound only after the first prepare.
class VolumeAudioProcess : public AudioProcess, public parameter::ParameterGroup
{
public:
    using VolumeParameter = parameter::Parameter<parameter::SkewConverter<float>, parameter::VolumeStringConverter>;
    using SwitchParameter = parameter::Parameter<parameter::BoolConverter, parameter::BoolStringConverter>;

    VolumeAudioProcess(std::string name, float minDb, float maxDb);

    // Connects the parameter listeners on the first call, then resets.
    bool prepare(int blockSize, bool realtime) override;
    // 0 dB, not muted.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    VolumeParameter volume;
    SwitchParameter mute;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    void updateTargetGain();
    void applyGain(const AudioProcessBuffer& in, AudioProcessBuffer& out, float startGain, float endGain);

    // Written by the listeners on the thread of the change, read once per block.
    std::atomic<float> targetGain{1.0f};
    float currentGain = 0.0f;
    lite::signals::ScopedConnection volumeListener;
    lite::signals::ScopedConnection muteListener;
};
} // namespace vexolin::audioengine
