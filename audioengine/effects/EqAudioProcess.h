#pragma once

#include "audioengine/effects/StereoBiquad.h"
#include "audioengine/graph/AudioProcess.h"
#include "foundation/parameter/EqStringConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "foundation/parameter/SkewConverter.h"
#include "foundation/signals/ScopedConnection.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace vexolin::audioengine
{
// The three-band equaliser of a clip: "Lo" and "Hi" are shelves at 300 Hz and 3300 Hz relative to
// "Mid", which is a plain gain. A change is blended in over half a block; after 20 blocks with
// every band at 0 dB the filters rest and the block is copied.
class EqAudioProcess : public AudioProcess, public parameter::ParameterGroup
{
public:
    using BandParameter = parameter::Parameter<parameter::SkewConverter<float>, parameter::EqStringConverter>;

    // Each band ranges over minDb ... maxDb.
    EqAudioProcess(std::string name, float minDb, float maxDb);

    // Picks the scratch buffer of the live engine or of the offline renderer; the first call makes
    // the filters. Every call resets.
    bool prepare(int blockSize, bool realtime) override;
    // Every band to 0 dB.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    std::uint32_t getTypeCode() const override;

    BandParameter lo;
    BandParameter mid;
    BandParameter hi;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    struct Filters
    {
        BiquadCoefficients lowShelf;
        BiquadCoefficients highShelf;
        StereoBiquad low{&lowShelf};
        StereoBiquad high{&highShelf};
    };

    void applyEvents(EventBuffer* events);
    bool isFlat() const;
    // Coefficients and Mid gain from the bands' current values.
    void retune();
    void filter(const AudioProcessBuffer& from, AudioProcessBuffer& to, int start, int n, float gain);
    void blendInNewSettings(AudioProcessBuffer& in, AudioProcessBuffer& out, int half);

    float midGain = 1.0f;
    std::recursive_mutex lock;
    int flatBlocks = 20;
    std::atomic<bool> settingsChanged{true};
    AudioProcessBuffer* scratch = nullptr;
    std::unique_ptr<Filters> filters;
    lite::signals::ScopedConnection listeners[3];
};
} // namespace vexolin::audioengine
