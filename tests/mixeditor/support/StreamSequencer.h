#pragma once

#include "audioengine/playback/AudioManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "mixeditor/sequencer/SequencerComponent.h"
#include "tests/mixeditor/support/StandInChannelLayout.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// A sequencer bound to a stream node of the audio manager's graph by path ("Mixer/MixStream" or
// "Mixer/PlayerStream"), over a stand-in channel layout. Its cue ring records its pauses instead
// of sleeping.
class StreamSequencer : public SequencerComponent
{
public:
    StreamSequencer(vexolin::audioengine::AudioManager& manager, const char* streamPath, bool isPlayer = false)
        : SequencerComponent(&manager, 0.1, [this](std::chrono::milliseconds pause) { pauses.push_back(pause); }),
          streamPath(streamPath)
    {
        bindToEngine();
        auto lanes = std::make_unique<StandInChannelLayout>();
        standIn = lanes.get();
        setLayout(std::make_unique<SequencerLayoutComponent>(std::move(lanes)));
        initialise(isPlayer);
    }

    void bindToEngine() override
    {
        SequencerComponent::bindToEngine();
        streamNode = dynamic_cast<ExtPositionAudioProcess*>(audioManager->engine.findProcess(streamPath));
        if (streamNode == nullptr)
            throw std::logic_error(std::string("no stream node ") + streamPath);
    }
    void cue() override {}
    void returnToCue() override {}

    using SequencerComponent::cueRing;

    StandInChannelLayout* standIn = nullptr;
    std::vector<std::chrono::milliseconds> pauses;

private:
    const char* streamPath;
};
