/*
 * Adds the overlap rule, menu and beat-sync switch of the FX block to the shared handling of
 * alternatives. The same pairing rule appears twice: overlapsRange applies it to list indexes,
 * fillPopupMenu to the type codes being played. Menu results above the parameter range end here,
 * and the rest go to the base class.
 */
#include "mixeditor/tools/FxToolComponent.h"

#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/graph/TypeCode.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>

using vexolin::audioengine::DelayAudioProcess;

namespace
{
constexpr std::uint32_t transCode = vexolin::audioengine::typeCode("xtrs");
// One above lastAlternativeItem, so these ids land in the base class's parameter range.
constexpr int firstParameterItem = 101;

std::uint32_t playedCode(ToolComponent& block)
{
    auto* wrapped = block.getWrappedProcess();
    return wrapped != nullptr ? wrapped->getTypeCode() : 0;
}
} // namespace

FxToolComponent::FxToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
    : AlternativeEffectToolComponent("Fx", layout, event, juce::Colour(colour), fxItem)
{
}

bool FxToolComponent::overlapsRange(double start, double end, PositionedComponent* other)
{
    if (!PositionedComponent::overlapsRange(start, end, other))
        return false;
    auto* fx = dynamic_cast<FxToolComponent*>(other);
    if (fx == nullptr)
        return true;
    const int mine = getAlternativeIndex();
    const int theirs = fx->getAlternativeIndex();
    // With transIndex 3, indexes 3 and 0 may share a range; 1 and 2 may not, nor may 3 and 3.
    return !(mine != theirs && (mine == transIndex || theirs == transIndex));
}

void FxToolComponent::fillPopupMenu(juce::PopupMenu& menu)
{
    const auto overlapping = getOverlappingBlocksOfKind();
    const bool playsTrans = playedCode(*this) == transCode;
    addAlternativeItems(menu, [&](AutomatedAudioProcess& alternative) {
        // Needs no null check: addAlternativeItems skips entries without a wrapped process before
        // it asks.
        const std::uint32_t code = wrappedProcessOf(&alternative)->getTypeCode();
        return std::any_of(overlapping.begin(), overlapping.end(), [&](AlternativeEffectToolComponent* block) {
            const std::uint32_t theirs = playedCode(*block);
            // A code that an overlapping block already plays is refused. If this block plays
            // transCode over a block that does not, all items are refused, since leaving it would
            // put two blocks together that may not overlap.
            return theirs == code || (playsTrans && theirs != transCode);
        });
    });
    menu.addSeparator();
    if (auto* delay = dynamic_cast<DelayAudioProcess*>(getWrappedProcess()))
    {
        menu.addItem(syncToBeatItem, juce::translate("tool_menu_sync_to_beat"), true, delay->isSyncAgainstBeat());
        menu.addSeparator();
    }
    addParameterItems(menu);
    addCommonMenuItems(menu, true);
}

void FxToolComponent::addParameterItems(juce::PopupMenu& menu)
{
    AutomatedAudioProcess* wrapper = getAutomatedProcess();
    auto* wrapped = getWrappedProcess();
    if (wrapper == nullptr || wrapped == nullptr)
        return;
    auto* delay = dynamic_cast<DelayAudioProcess*>(wrapped);
    Envelope* unused = delay != nullptr ? wrapper->getAutomationItem(delay->getOtherTimeParameter()) : nullptr;
    Envelope* current = getCurrentEnvelope();
    const std::vector<Envelope*> envelopes = wrappedEnvelopes(wrapper);
    // The skipped envelope still uses up its index, which keeps ids tied to list positions: with
    // three envelopes and the second unused, the items are 101 and 103.
    for (std::size_t i = 0; i < envelopes.size(); ++i)
        if (envelopes[i] != unused)
            menu.addItem(firstParameterItem + static_cast<int>(i), parameterTitle(*envelopes[i], wrapped->getName()),
                         true, envelopes[i] == current);
}

void FxToolComponent::toggleSyncToBeat()
{
    AutomatedAudioProcess* wrapper = getAutomatedProcess();
    auto* delay = dynamic_cast<DelayAudioProcess*>(getWrappedProcess());
    if (wrapper == nullptr || delay == nullptr)
        return;
    // The mode is stored with the mix: one undo step, which also marks the mix changed.
    beginEditAction(false);
    delay->setSyncAgainstBeat(!delay->isSyncAgainstBeat());
    beginEditAction(true);
    JuceUndoManager::getInstance()->beginNewTransaction({});
    // Asked after the toggle, so the other time parameter is the one just given up; if it was
    // selected, the selection moves to the one now in use.
    if (getCurrentEnvelope() == wrapper->getAutomationItem(delay->getOtherTimeParameter()))
        selectEnvelope(wrapper->getAutomationItem(delay->getTimeParameter()));
    updateTitle();
}

void FxToolComponent::handlePopupMenuResult(int id)
{
    // Takes 1001 to 9999, although the menu here adds just 1001.
    if (id > lastParameterItem && id <= lastSyncItem)
        toggleSyncToBeat();
    else
        AlternativeEffectToolComponent::handlePopupMenuResult(id);
}
