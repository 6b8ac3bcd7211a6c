/*
 * Sends forward and backward to the player's track source, while play, pause and cue go through
 * the base class to the player sequencer. The skips need a current track. A click on any transport
 * button that finds a source whose view is a component posts a repaint of it, and a cue press
 * repaints it at once.
 */
#include "app/toolbars/PlayerToolBarComponent.h"

#include "app/main/CommandTargets.h"
#include "app/main/PlayerBackward.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/PlayerViewController.h"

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

void PlayerToolBarComponent::buttonClicked(juce::Button* button)
{
    ToolBarComponent::buttonClicked(button);
    auto* source = playerSource();
    if (source == nullptr)
        return;
    if (button == &forwardButton && source->hasCurrentTrack())
        source->playNext();
    else if (button == &backwardButton && source->hasCurrentTrack())
        skipBackwardInPlayer(*source, stream());
    // The source marks its new current track asynchronously: the view repaints once that is done.
    if (auto* view = trackSourceView())
        juce::MessageManager::callAsync([view = juce::Component::SafePointer(view)] {
            // The SafePointer turns null if the view is deleted before the posted call runs.
            if (view != nullptr)
                view->repaint();
        });
}

juce::Component* PlayerToolBarComponent::trackSourceView()
{
    // The cast gives null both for a missing source and for one that is not a component.
    return dynamic_cast<juce::Component*>(playerSource());
}

void PlayerToolBarComponent::cuePressed()
{
    if (auto* view = trackSourceView())
        view->repaint();
}
