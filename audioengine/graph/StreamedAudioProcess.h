#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/AudioProcessContainer.h"

namespace vexolin::audioengine
{
// A serial chain: the first child processes the input into the output, every further child works
// on the output in place. An empty chain copies its input. The chain ignores its own bypass flag.
class StreamedAudioProcess : public AudioProcess, public AudioProcessContainer
{
public:
    explicit StreamedAudioProcess(std::string name);

    // Forwarded to every child; the chain's own context stays unset.
    void setContext(IAudioProcess* source) override;
    bool prepare(int blockSize, bool realtime) override;
    // The first child's answer; true without children.
    bool needsInput() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    void reset() override;
    std::uint32_t getTypeCode() const override;
    int getSummedValue() override;
    void processAttachmentChanged(AudioProcess* p, bool detached) override;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
} // namespace vexolin::audioengine
