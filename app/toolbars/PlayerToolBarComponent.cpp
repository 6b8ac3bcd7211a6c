#include "app/toolbars/PlayerToolBarComponent.h"

#include "audioengine/graph/EngineGlobals.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "mixmodel/transport/PositionAudioProcess.h"

PlayerToolBarComponent::PlayerToolBarComponent()
{
    followPlayModeOf(sequencer());
    tools.addTo(*this);
    for (auto& tool : tools)
        tool->setEnabled(false);
}

ISequencerComponent* PlayerToolBarComponent::sequencer()
{
    return VantrelleHolder::getPlayerSequencerComponent();
}

PlayerViewController* PlayerToolBarComponent::trackSource()
{
    auto* player = dynamic_cast<IPlayerSequencerComponent*>(sequencer());
    return player != nullptr ? player->getPlayerViewController() : nullptr;
}

void PlayerToolBarComponent::buttonClicked(juce::Button* button)
{
    if (lanesHoldAClip())
        ToolBarComponent::buttonClicked(button);
    auto* source = trackSource();
    if (source == nullptr)
        return;
    if (button == &forwardButton && source->hasCurrentTrack())
        source->playNext();
    else if (button == &backwardButton && source->hasCurrentTrack())
        skipBackward(*source);
    if (auto* view = trackSourceView())
    {
        // The source marks its new current track asynchronously: let that happen first.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        view->repaint();
    }
}

void PlayerToolBarComponent::skipBackward(PlayerViewController& source)
{
    auto* process = stream();
    const double restartPosition = restartAfterSeconds * vexolin::audioengine::getEngineSampleRate();
    if (process == nullptr || process->getPosition() < restartPosition)
        source.playPrevious();
    else
        process->seek(0.0, true, false);
}

juce::Component* PlayerToolBarComponent::trackSourceView()
{
    return dynamic_cast<juce::Component*>(trackSource());
}

void PlayerToolBarComponent::cuePressed()
{
    if (auto* view = trackSourceView())
        view->repaint();
}
