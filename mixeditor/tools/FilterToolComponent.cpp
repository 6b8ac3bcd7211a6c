/*
 * Lets filter blocks overlap when they play different alternatives, and disables menu items that
 * would break this.
 */
#include "mixeditor/tools/FilterToolComponent.h"

#include "mixmodel/automation/AutomatedAudioProcess.h"

FilterToolComponent::FilterToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
    : AlternativeEffectToolComponent("Filter", layout, event, juce::Colour(colour), filterItem)
{
}

bool FilterToolComponent::overlapsRange(double start, double end, PositionedComponent* other)
{
    if (!PositionedComponent::overlapsRange(start, end, other))
        return false;
    auto* filter = dynamic_cast<FilterToolComponent*>(other);
    // An overlap with another kind stands. Between two filters, index 0 against 1 is no overlap, 1
    // against 1 is.
    return filter == nullptr || filter->getAlternativeIndex() == getAlternativeIndex();
}

void FilterToolComponent::fillPopupMenu(juce::PopupMenu& menu)
{
    const auto overlapping = getOverlappingBlocksOfKind();
    addAlternativeItems(menu, [&](AutomatedAudioProcess& alternative) {
        // Compares type codes, so the two blocks' lists need not share an order.
        for (AlternativeEffectToolComponent* block : overlapping)
            if (auto* played = block->getAutomatedProcess(); played != nullptr && played->getTypeCode() == alternative.getTypeCode())
                return true;
        return false;
    });
    addCommonMenuItems(menu, true);
}
