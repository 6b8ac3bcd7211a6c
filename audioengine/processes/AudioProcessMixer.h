#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/AudioProcessContainer.h"

namespace vexolin::audioengine
{
// Runs its children side by side on the same input and sums what they render. The output is not
// cleared first: the driver hands it in silent, so the first non-silent child is copied, the
// others added, and children that answer silence leave it untouched. Ignores its own bypass flag.
class AudioProcessMixer : public AudioProcess, public AudioProcessContainer
{
public:
    explicit AudioProcessMixer(std::string name);

    // Sizes the scratch block to the engine block size (not the argument), then prepares every
    // child; true when all succeeded.
    bool prepare(int blockSize, bool realtime) override;
    // True as soon as one child needs input.
    bool needsInput() override;
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext* blockContext,
                 EventBuffer* events) override;
    void reset() override;
    std::uint32_t getTypeCode() const override;
    void processAttachmentChanged(AudioProcess* p, bool detached) override;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

private:
    AudioProcessBuffer scratch;
};
} // namespace vexolin::audioengine
