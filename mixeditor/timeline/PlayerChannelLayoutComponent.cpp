/*
 * Runs Delete over the layout's selection: a showing cue block that can be cleared is cleared and
 * deselected, and other blocks stay selected.
 */
#include "mixeditor/timeline/PlayerChannelLayoutComponent.h"

#include "mixeditor/timeline/ClearableCueBlock.h"

bool PlayerChannelLayoutComponent::deleteSelection()
{
    auto& selected = getBlockSelection();
    // A copy, because deselecting inside the loop changes the selection.
    const juce::Array<PositionedComponent*> blocks = selected.getItemArray();
    for (PositionedComponent* block : blocks)
    {
        auto* cue = dynamic_cast<ClearableCueBlock*>(block);
        if (block->isShowing() && block->getType() == IPositionedComponent::cueItem && cue != nullptr)
        {
            cue->clearCue();
            selected.deselect(block);
        }
    }
    return false;
}
