#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/SerialAudioInterface.h"
#include "foundation/parameter/EnumConverter.h"
#include "foundation/parameter/EnumStringConverter.h"
#include "foundation/parameter/FormattedStringConverter.h"
#include "foundation/parameter/IntegerConverter.h"
#include "foundation/parameter/LinearConverter.h"
#include "foundation/parameter/Parameter.h"
#include "foundation/parameter/ParameterGroup.h"
#include "foundation/signals/ScopedConnection.h"

#include <memory>
#include <mutex>

namespace vexolin::audioengine
{
// One delay line, offered as three effects: echo (repeats fed back at 0.7), roll (the first delay
// length recorded after switching on, played in a loop) and delay (a single repeat). The time is
// free in milliseconds ("Time") or a beat fraction ("Time ") synchronised with the clip's tempo.
// A running delay borrows a ten-second memory from DelayMemoryPool and passes its input unchanged
// while none is free.
class DelayAudioProcess : public AudioProcess, public parameter::ParameterGroup, public SerialAudioInterface
{
public:
    using WetDryParameter =
        parameter::Parameter<parameter::LinearConverter<float>, parameter::FormattedStringConverterLite<float>>;
    using IterationsParameter =
        parameter::Parameter<parameter::IntegerConverter<int>, parameter::FormattedStringConverterLite<int>>;
    using MillisecondsParameter =
        parameter::Parameter<parameter::LinearConverter<int>, parameter::FormattedStringConverterLite<int>>;
    using BeatFractionParameter =
        parameter::Parameter<parameter::EnumConverter<double>, parameter::EnumStringConverter<double>>;

    enum Mode
    {
        echoMode = 1,
        rollMode = 2,
        delayMode = 3
    };

    explicit DelayAudioProcess(std::string name);
    ~DelayAudioProcess() override;

    void setModeEcho() { mode = echoMode; }
    void setModeRoll() { mode = rollMode; }
    void setModeDelay() { mode = delayMode; }
    int getMode() const { return mode; }
    void setSyncAgainstBeat(bool sync) { syncAgainstBeat = sync; }
    bool isSyncAgainstBeat() const { return syncAgainstBeat; }
    // The time parameter in use ("Time " when synchronised, else "Time"), and the other one.
    parameter::ParameterBase* getTimeParameter();
    parameter::ParameterBase* getOtherTimeParameter();

    std::uint32_t getTypeCode() const override;
    bool prepare(int blockSize, bool realtime) override;
    // Forgets the tempo, restarts the roll and gives the memory back.
    void reset() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;

    virtual void buildFadeWindow();
    virtual void wetDryChanged();
    virtual void timeChanged();

    // What a block of the delay reads: the length of the delay (or loop) in samples, the tempo
    // taken from the clip and the blocks still to render after the input fell silent.
    int getDelayLength() const;
    float getTempo() const { return tempo; }
    int getTailBlocks() const { return tailBlocks; }
    float getWetGain() const;

    WetDryParameter wetDry;
    IterationsParameter iterations;
    MillisecondsParameter time;
    BeatFractionParameter beatTime;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    struct DelayState
    {
        AudioProcessBuffer* memory = nullptr;
        AudioProcessBuffer* fadeWindow = nullptr;
        int rollWrite = 0;
        int rollRead = 0;
        int delayLength = 0;
        float feedback = 0.7f;
        float wetGain = 0.0f;
        float dryGain = 1.0f;
        std::recursive_mutex lock;
    };

    void connectListeners();
    void updateDelayLength(float tempoBpm);
    float clipTempo();
    void applyEvents(EventBuffer* events);
    void giveBackMemory();
    bool takeMemory();
    bool runEchoOrDelay(AudioProcessBuffer& in, AudioProcessBuffer& out);
    void crossfadeToNewDelay(const float* const input[2], AudioProcessBuffer& out, int count, int oldLength);
    bool runRoll(AudioProcessBuffer& in, AudioProcessBuffer& out);

    int mode = echoMode;
    bool syncAgainstBeat = true;
    float tempo = 0.0f;
    int previousDelayLength = 0;
    int writePosition = 0;
    int fillLevel = 0;
    int tailBlocks = 0;
    std::unique_ptr<DelayState> state;
    lite::signals::ScopedConnection listeners[4];
};
} // namespace vexolin::audioengine
