/*
 * Keeps what was last cut or copied and pastes it into the pane that has the focus. A selection in
 * the mix is stored as type names and written states plus the library ids of its clips, so it can
 * be rebuilt as events in the mix or added as tracks elsewhere; the library and case list panes
 * give track ids alone. A cut removes nothing at first: the originals leave the mix when it is
 * pasted, found through the session event ids that the recreated events carry. Pasting therefore
 * recreates, removes, finds the position and places, in that order.
 */
#include "mixmodel/clipboard/CopyManager.h"

#include "exchange/drag/DragDescriptions.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/events/PositionedEventRegistry.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/UndoEventHelpers.h"
#include "musicdb/holders/RepositoryHolder.h"

JUCE_IMPLEMENT_SINGLETON(CopyManager)

namespace
{
using Pane = IVantrelleComponent::Pane;

// The focused main pane; the device library's table counts only while it exists.
Pane focusedPane()
{
    auto* mainComponent = VantrelleHolder::getVantrelleComponent();
    if (mainComponent == nullptr)
        return Pane::none;
    const Pane pane = mainComponent->getFocusedPane();
    // Treating a missing table as no focus keeps paste from reaching for it.
    return pane == Pane::deviceLibraryTable && !mainComponent->hasDeviceLibraryTable() ? Pane::none : pane;
}

bool isMixPane(Pane pane)
{
    return pane == Pane::mix || pane == Pane::mixList;
}

IVantrelleComponent& mainComponent()
{
    // Dereferenced without a check: callers come here after focusedPane() has returned a real
    // pane, which it does only when the main component exists.
    return *VantrelleHolder::getVantrelleComponent();
}
} // namespace

CopyManager::~CopyManager()
{
    // JUCE's singleton pointer must be reset here, or getInstance() would go on returning the
    // deleted object.
    clearSingletonInstance();
}

bool CopyManager::canCut()
{
    return isMixPane(focusedPane()) && mainComponent().getMixListNumSelectedRows() > 0;
}

bool CopyManager::canCopy()
{
    switch (focusedPane())
    {
    case Pane::mix:
    case Pane::mixList:
        return mainComponent().getMixListNumSelectedRows() > 0;
    case Pane::computerTrackLibrary:
        return !mainComponent().getComputerTrackLibrarySelectedTrackIds().empty();
    case Pane::caseList:
        return !mainComponent().getCaseListSelectedTrackIds().empty();
    default:
        return false;
    }
}

bool CopyManager::canPaste()
{
    switch (focusedPane())
    {
    // The mix accepts both kinds of content, while the panes below can use track ids only.
    case Pane::mix:
    case Pane::mixList:
        return !copiedEvents.empty() || !copiedTrackIds.empty();
    case Pane::caseList:
    case Pane::deviceLibraryTable:
        return !copiedTrackIds.empty();
    default:
        return false;
    }
}

void CopyManager::cut()
{
    mode = afterCut;
    takeSelection();
}

void CopyManager::copy()
{
    mode = afterCopy;
    takeSelection();
}

void CopyManager::takeSelection()
{
    // Each handled pane clears the list it does not fill. Events left from an earlier copy would
    // otherwise win over new track ids, because pasteIntoMix looks at the events first. With the
    // focus elsewhere, the stored content stays.
    switch (focusedPane())
    {
    case Pane::mix:
    case Pane::mixList:
        copiedTrackIds.clear();
        copyFromSequencer();
        break;
    case Pane::computerTrackLibrary:
        copiedEvents.clear();
        copiedTrackIds = mainComponent().getComputerTrackLibrarySelectedTrackIds();
        break;
    case Pane::caseList:
        copiedEvents.clear();
        copiedTrackIds = mainComponent().getCaseListSelectedTrackIds();
        break;
    default:
        break;
    }
}

void CopyManager::copyFromSequencer()
{
    copiedEvents.clear();
    auto* layout = findMixLayout();
    if (layout == nullptr)
        return;
    for (auto* item : layout->getSelection())
    {
        if (item->getType() != IPositionedComponent::trackItem)
            continue; // transitions and tools are not copied
        auto* event = item->getPositionedEvent();
        copiedEvents.push_back({event->getTypeName(), writeEventState(*event, 0)});
        // Clips also leave their track id, which is what lets a selection from the mix be pasted
        // into the case list or the device library.
        if (auto* clip = dynamic_cast<AudioClip*>(event))
            copiedTrackIds.push_back(clip->getLocalContext().getLibraryId());
    }
}

void CopyManager::paste()
{
    switch (focusedPane())
    {
    case Pane::mix:
    case Pane::mixList:
        pasteIntoMix();
        break;
    case Pane::caseList:
        mainComponent().addTracksToCaseList(describeCopiedTracks());
        break;
    case Pane::deviceLibraryTable:
        mainComponent().dropOnDeviceLibraryTable(describeCopiedTracks(), 0, 0);
        break;
    default:
        break;
    }
}

juce::String CopyManager::describeCopiedTracks() const
{
    return makeTracksDragDescription(RepositoryHolder::getComputerRepository(), copiedTrackIds);
}

void CopyManager::pasteIntoMix()
{
    if (copiedEvents.empty())
    {
        if (!copiedTrackIds.empty())
            mainComponent().addTracksToMixList(describeCopiedTracks());
        return;
    }
    auto* layout = findMixLayout();
    if (layout == nullptr)
        return;
    auto pasted = recreateCopiedEvents();
    // Has to run before placePastedEvents, which gives the events new session ids and so breaks
    // the link to their originals.
    if (mode == afterCut)
        removeCutOriginals(pasted, *layout);
    // Looked up after the removal, so that a cut original cannot be taken for the clip that
    // follows the selection.
    const double position = findPastePosition(*layout);
    // Actions that come after the paste then belong to a separate undo transaction; if nothing was
    // placed, none is begun.
    if (placePastedEvents(std::move(pasted), position, *layout) > 0)
        JuceUndoManager::getInstance()->beginNewTransaction({});
}

std::vector<std::unique_ptr<PositionedEvent>> CopyManager::recreateCopiedEvents()
{
    std::vector<std::unique_ptr<PositionedEvent>> pasted;
    for (const auto& copied : copiedEvents)
    {
        // A type name that yields no event is skipped, so the result can be shorter than the
        // stored list.
        auto event = createByTypeName(copied.typeName);
        if (event == nullptr)
            continue;
        restoreEventState(*event, copied.state, 0, mode != afterCut);
        prepareAudioEvent(*event);
        pasted.push_back(std::move(event));
    }
    return pasted;
}

void CopyManager::removeCutOriginals(const std::vector<std::unique_ptr<PositionedEvent>>& pasted,
                                     IChannelLayoutComponent& layout)
{
    for (const auto& event : pasted)
    {
        // No original is found when it has already left the mix, as on a second paste of the same
        // cut; there is then nothing to remove.
        auto* original = PositionedEventRegistry::getInstance().findBySessionEventId(event->getSessionEventId());
        if (auto* item = original != nullptr ? original->getAttachedComponent() : nullptr)
            layout.removeComponent(item, true);
    }
}

// Pasted events go where the clip after the last selected one starts. The end of the mix is used
// when nothing is selected, the last selected item is no audio clip, or no clip follows it.
double CopyManager::findPastePosition(IChannelLayoutComponent& layout)
{
    const double endOfMix = layout.getCachedLength();
    const auto selection = layout.getSelection();
    if (selection.empty())
        return endOfMix;
    auto* lastSelected = dynamic_cast<AudioClip*>(selection.back()->getPositionedEvent());
    vexolin::audioengine::AudioProcess* following = nullptr;
    if (lastSelected == nullptr ||
        !layout.getClipContainer().getProcess(layout.getClipIndex(lastSelected) + 1, &following))
        return endOfMix;
    auto* followingClip = dynamic_cast<PositionedEvent*>(following);
    return followingClip != nullptr ? followingClip->getVisibleStart() : endOfMix;
}

int CopyManager::placePastedEvents(std::vector<std::unique_ptr<PositionedEvent>> pasted, double position,
                                   IChannelLayoutComponent& layout)
{
    int placed = 0;
    for (std::size_t i = 0; i < pasted.size(); ++i)
    {
        PositionedEvent* event = pasted[i].get();
        // The recreated event can still carry the id of its stored state, so it needs its own
        // before it is registered; otherwise pasting twice could register two events under one id.
        event->assignNewSessionEventId();
        PositionedEventRegistry::getInstance().add(event);
        if (!layout.addComponentForEvent(event, nullptr))
            continue; // refused (its track left the library): the next copy takes its place
        // The layout has accepted the event, so the vector gives up ownership; refused events stay
        // in it and are deleted with it.
        pasted[i].release();
        // Keeps the spacing of the copied events: visible starts of 100, 160 and 250 pasted at 500
        // land at 500, 560 and 650. The next position is worked out before the move, since moving
        // the event changes the visible start it is measured from.
        const double eventPosition = position;
        if (i + 1 < pasted.size())
            position += pasted[i + 1]->getVisibleStart() - event->getVisibleStart();
        layout.moveComponentTo(layout.findComponentForEvent(*event), eventPosition);
        ++placed;
    }
    return placed;
}
