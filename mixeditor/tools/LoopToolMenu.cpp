// The loop block's menu: re-loop, length mode and repetitions mode, each change one undo step.
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/tools/LoopToolComponent.h"
#include "mixmodel/undo/JuceUndoManager.h"

// getMode() is true in length mode, so exactly one of the two mode items is ticked. A loop without
// a parent cannot be made a re-loop, and a re-loop cannot be put into length mode from here, so
// those items are then disabled.
void LoopToolComponent::fillPopupMenu(juce::PopupMenu& menu)
{
    if (LoopAudioProcess* loop = getLoop())
    {
        menu.addItem(reLoopItem, juce::translate("loop_tool_menu_reloop"), loop->getParentLoop() != nullptr,
                     loop->isReLoop());
        menu.addSeparator();
        menu.addItem(lengthItem, juce::translate("loop_tool_menu_length"), !loop->isReLoop(), loop->getMode());
        menu.addItem(repetitionsItem, juce::translate("loop_tool_menu_repititions"), true, !loop->getMode());
    }
    addCommonMenuItems(menu, false);
}

void LoopToolComponent::handlePopupMenuResult(int id)
{
    // Ids that are not the loop's own go to the base, and so does everything when there is no
    // loop. Choosing the mode already in force matches no branch and so makes no undo step.
    LoopAudioProcess* loop = getLoop();
    if (loop == nullptr || (id != reLoopItem && id != lengthItem && id != repetitionsItem))
        PositionToolComponent::handlePopupMenuResult(id);
    else if (id == reLoopItem)
        toggleReLoop();
    else if (id == lengthItem && !loop->getMode())
        switchToLengthMode();
    else if (id == repetitionsItem && loop->getMode())
        changeLoopUndoable([loop] { loop->setMode(false); });
}

void LoopToolComponent::changeLoopUndoable(const std::function<void()>& change)
{
    // The loop's settings are stored with the mix: without an undo step a save would not be asked for.
    beginEditAction(false);
    // The change runs at once, between the two edit calls; the new transaction then keeps the next
    // edit out of this undo step.
    change();
    beginEditAction(true);
    JuceUndoManager::getInstance()->beginNewTransaction({});
    updateTitle();
}

void LoopToolComponent::toggleReLoop()
{
    // Neither this method nor switchToLengthMode checks for a null loop, because
    // handlePopupMenuResult calls them only when there is one.
    LoopAudioProcess* loop = getLoop();
    if (loop->isReLoop())
    {
        changeLoopUndoable([loop] {
            // The length is read before anything changes, while the loop is still a re-loop, and
            // is then given to the plain loop with a single iteration.
            const double length = loop->getLoopLength(true);
            loop->setMode(true);
            loop->setReLoop(false);
            loop->setLength(length);
            loop->setIterations(1);
        });
    }
    else if (loop->getParentLoop() != nullptr)
    {
        changeLoopUndoable([loop] {
            loop->setMode(true); // a loop becomes a re-loop only in length mode
            loop->setReLoop(true);
            loop->setVisibleLength(loop->getLoopLength(true));
            // Length mode was needed only for the conversion; a new re-loop ends up in repetitions
            // mode.
            loop->setMode(false);
        });
    }
}

void LoopToolComponent::switchToLengthMode()
{
    LoopAudioProcess* loop = getLoop();
    changeLoopUndoable([loop] {
        loop->setIterations(1);
        if (loop->isReLoop())
            loop->setReLoopDepth(0);
        loop->setMode(true);
    });
    if (TrackComponent* track = findTrackComponent())
        track->refreshWave();
}
