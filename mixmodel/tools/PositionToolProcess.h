#pragma once

#include "audioengine/graph/AudioProcess.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/positions/PositionProcessor.h"

// What the loop, ignore and reverse tools share: placed on a clip's time line (never size-limited),
// they bend the clip's play-out through its position map and pass the audio through unchanged.
class PositionToolProcess : public vexolin::audioengine::AudioProcess,
                            public PositionedEvent,
                            public PositionProcessor
{
public:
    explicit PositionToolProcess(std::string name);

    bool prepare(int blockSize, bool realtime) override;
    void process(vexolin::audioengine::AudioProcessBuffer& in, vexolin::audioengine::AudioProcessBuffer& out,
                 vexolin::audioengine::BlockContext* blockContext, vexolin::audioengine::EventBuffer* events) override;

protected:
    // The tool's span on the output axis: visible start, and the last visible sample.
    int spanStart();
    int spanLastSample();

    template <class Archive, class Tool>
    static void serializeBases(Archive& archive, Tool& tool);
};
