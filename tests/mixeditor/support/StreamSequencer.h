#pragma once

#include "audioengine/playback/AudioManager.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "mixeditor/sequencer/SequencerComponent.h"
#include "tests/mixeditor/support/StandInChannelLayout.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A sequencer bound to a stream node of the audio manager's graph by path ("Mixer/MixStream" or
// "Mixer/PlayerStream"), over the channel layout that makeLayout makes for it (by default a stand-in,
// then also standIn). Its cue ring records its pauses instead of sleeping.
class StreamSequencer : public SequencerComponent
{
public:
    using MakeLayout = std::function<std::unique_ptr<SequencerChannelLayout>(SequencerComponent*)>;

    StreamSequencer(vexolin::audioengine::AudioManager& manager, const char* streamPath, bool isPlayer = false,
                    const MakeLayout& makeLayout = {})
        : SequencerComponent(&manager, 0.1, [this](std::chrono::milliseconds pause) { pauses.push_back(pause); }),
          streamPath(streamPath)
    {
        bindToEngine();
        std::unique_ptr<SequencerChannelLayout> lanes =
            makeLayout ? makeLayout(this) : std::make_unique<StandInChannelLayout>();
        standIn = dynamic_cast<StandInChannelLayout*>(lanes.get());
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
