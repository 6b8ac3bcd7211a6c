/*
 * Connects the mix view's buttons to the mix sequencer in both directions. A tool that is clicked
 * on calls bringTypeToFront, and the lanes' signal returns through onTypeSelected, which sets the
 * toggles without notifying listeners, so the two directions do not feed each other.
 */
#include "app/toolbars/MixToolBarComponent.h"

#include "app/main/CommandTargets.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"

MixToolBarComponent::MixToolBarComponent()
{
    tools.addTo(*this);
    for (auto& tool : tools)
    {
        tool->setClickingTogglesState(true);
        tool->setRadioGroupId(toolRadioGroup);
        tool->addListener(this);
    }
    followTypeBroughtToFront();
    // Done here and not in the base constructor, because the pure virtual sequencer() reaches this
    // class's version only once the base is built.
    followPlayModeOf(sequencer());
}

ISequencerComponent* MixToolBarComponent::sequencer()
{
    return VantrelleHolder::getMixSequencerComponent();
}

void MixToolBarComponent::followTypeBroughtToFront()
{
    auto* driven = sequencer();
    auto* lanes = driven != nullptr ? driven->getChannelLayout() : nullptr;
    if (lanes == nullptr)
        return;
    // Each button holds its own connection, so the raw pointer in the lambda is not used after
    // that button goes.
    for (auto& tool : tools)
        tool->holdConnection(lanes->connectTypeBroughtToFront(
            [button = tool.get()](int type) { button->onTypeSelected(type); }));
}

void MixToolBarComponent::buttonClicked(juce::Button* button)
{
    ToolBarComponent::buttonClicked(button);
    auto* mix = mixSequencer();
    if (mix == nullptr)
        return;
    if (button == &forwardButton)
        mix->skipToNextTrack();
    else if (button == &backwardButton)
        mix->skipToPreviousTrack();
    else if (auto* tool = dynamic_cast<DraggableTextButton*>(button); tool != nullptr && tool->getToggleState())
        mix->bringTypeToFront(tool->getType()); // the tools turned off by the radio group also click
}
