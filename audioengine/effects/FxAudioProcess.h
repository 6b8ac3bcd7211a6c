#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/SerialAudioInterface.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"

#include <mutex>

namespace vexolin::audioengine
{
class ReverbModel;

// The reverb effect ("Wet/Dry", "Time", both 0 ... 100 %). It borrows a reverb core from the
// process-wide pool on its first sounding block and gives it back on reset or destruction; with
// the pool empty it passes its input unchanged.
class FxAudioProcess : public AudioProcess, public parameter::ParameterGroup, public SerialAudioInterface
{
public:
    using PercentParameter =
        parameter::Parameter<parameter::LinearConverter<float>, parameter::FormattedStringConverterLite<float>>;

    explicit FxAudioProcess(std::string name);
    ~FxAudioProcess() override;

    bool prepare(int blockSize, bool realtime) override;
    // Both parameters to 0; a borrowed core is muted and given back.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    // Whether the last block found the tail decayed (or the effect dry).
    bool isTailDone() const { return tailDone; }

    PercentParameter wetDry;
    PercentParameter time;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    void giveBackModel();
    void alignModelSettings();

    ReverbModel* model = nullptr;
    bool tailDone = false;
    std::recursive_mutex lock;
};
} // namespace vexolin::audioengine
