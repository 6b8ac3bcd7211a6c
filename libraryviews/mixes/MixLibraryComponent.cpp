/*
 * Keeps the mix ids in display order in rows and turns the table's row numbers back into ids
 * through that list. Sorting, deleting and editing end in refreshMixList, which reads the list
 * again and notifies listeners. The object also holds the open mix's id, counts its plays from the
 * mix panel's stream signal and empties the editor when that mix is deleted. Drags are judged and
 * carried out by acceptsDescription and dropDescription, which subclasses supply.
 */
#include "libraryviews/mixes/MixLibraryComponent.h"

#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "exchange/helpers/RepositoryName.h"
#include "exchange/trackops/LibrarySyncState.h"
#include "libraryviews/metadata/EditMixMetaDataDialog.h"
#include "libraryviews/mixes/MixTableComponent.h"
#include "libraryviews/panels/MixComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"

MixLibraryComponent::MixLibraryComponent(MusicRepository& repository) : BaseLibraryComponent(repository)
{
    // rows is filled first, so the table finds the list ready when it is built on this object.
    refreshMixList();
    table = std::make_unique<MixTableComponent>(*this);
    addAndMakeVisible(*table);
}

MixLibraryComponent::~MixLibraryComponent()
{
    // The connected lambda captures this, so it is cut off before any member goes away.
    playModeConnection.disconnect();
    table.reset();
}

void MixLibraryComponent::refreshMixList()
{
    rows = repository.queryMixIds(nullptr, {sortField}, sortAscending ? 0 : 1);
    sendChangeMessage();
}

void MixLibraryComponent::setSort(int mixColumn, bool ascending)
{
    sortField = mixColumn;
    sortAscending = ascending;
    refreshMixList();
}

bool MixLibraryComponent::isComputerLibrary() const
{
    return getRepositoryName(&repository) == "computer";
}

void MixLibraryComponent::setMixComponent(MixComponent* panel)
{
    // The old panel's stream is let go first, so passing null leaves nothing connected. A stream
    // process of another type has no playModeSignal here, and its starts are not counted.
    playModeConnection.disconnect();
    mixComponent = panel;
    if (panel == nullptr)
        return;
    if (auto* stream = dynamic_cast<ExtPositionAudioProcess*>(panel->getMixSequencer().getStreamProcess()))
        playModeConnection = stream->playModeSignal.connect(
            [this](PositionAudioProcess::PlayMode mode) { onPlayModeChanged(mode); });
}

void MixLibraryComponent::onPlayModeChanged(PositionAudioProcess::PlayMode mode)
{
    // The mix panel is visible exactly while the main window shows the mix view.
    if (mode != PositionAudioProcess::Play || playCounted || mixComponent == nullptr || !mixComponent->isVisible())
        return;
    {
        MusicRepository::WriteLock lock(repository);
        repository.markMixPlayed(lock, currentMixId);
    }
    // Set only after the write, so a throw leaves the play to be counted by the next start.
    // Further starts are ignored until resetPlayCounted.
    playCounted = true;
    sendChangeMessage();
}

tl::MixMd MixLibraryComponent::getMixRecord(juce::int64 mixId)
{
    MusicRepository::ReadLock lock(repository);
    return repository.getMix(lock, mixId);
}

juce::int64 MixLibraryComponent::getSelectedMixId()
{
    const auto ids = getSelectedMixIds();
    // -1 stands for no selection, the same value that currentMixId uses for no open mix.
    return ids.empty() ? -1 : ids.front();
}

std::vector<juce::int64> MixLibraryComponent::getSelectedMixIds()
{
    const auto selected = table->getTableListBox().getSelectedRows();
    std::vector<juce::int64> ids;
    // The list box's selection can lag behind a list that has become shorter, so row numbers past
    // the end are skipped.
    for (int index = 0; index < selected.size(); ++index)
        if (const auto row = size_t(selected[index]); row < rows.size())
            ids.push_back(rows[row]);
    return ids;
}

void MixLibraryComponent::selectAll()
{
    // With three mixes the range is 0 to 2; an empty list would give an end of -1. The last
    // argument keeps the list from scrolling.
    if (!rows.empty())
        table->getTableListBox().selectRangeOfRows(0, int(rows.size()) - 1, true);
}

void MixLibraryComponent::deselectAll()
{
    auto& listBox = table->getTableListBox();
    listBox.deselectAllRows();
    listBox.repaint();
}

void MixLibraryComponent::deleteMixes(const std::vector<juce::int64>& mixIds)
{
    {
        MusicRepository::WriteLock lock(repository);
        for (const auto mixId : mixIds)
        {
            // Each mix leaves the editor right after its own deletion, so a throw on a later one
            // does not leave a deleted mix open.
            repository.deleteMix(lock, mixId);
            closeMixIfCurrent(mixId);
        }
    }
    refreshMixList();
}

void MixLibraryComponent::closeMixIfCurrent(juce::int64 mixId)
{
    if (mixId != currentMixId)
        return;
    // The id is cleared before the editor is emptied, so code run by the document change already
    // sees no open mix.
    currentMixId = -1;
    if (mixComponent != nullptr)
    {
        mixComponent->getMixSequencer().setDocument(std::make_unique<MixDocument>(juce::String()));
        mixComponent->clearMix();
    }
    sendChangeMessage();
}

void MixLibraryComponent::setCurrentMixId(juce::int64 mixId)
{
    currentMixId = mixId;
    sendChangeMessage();
}

void MixLibraryComponent::editSelectedMixInfo()
{
    const auto selected = getSelectedMixIds();
    // The dialog edits the computer library: a device's ids name other mixes there.
    if (selected.empty() || !isComputerLibrary())
        return;
    EditMixMetaDataDialog dialog(TRANS("edit_track_title"), selected, rows, table->getTableListBox().getSelectedRow(0));
    // The table's selection follows as the dialog steps through rows. The connection is declared
    // after the dialog and so ends before it.
    const lite::signals::ScopedConnection following
        = dialog.currentIndexChanged.connect([this](int row) { table->getTableListBox().selectRow(row); });
    if (dialog.runModalLoop() != 1)
        return;
    repository.flush();
    refreshMixList();
}

void MixLibraryComponent::setFrameDropHandler(std::function<void(const juce::String& description)> handler)
{
    frameDropHandler = std::move(handler);
}

void MixLibraryComponent::handOn(const juce::String& description)
{
    if (frameDropHandler)
        frameDropHandler(description);
}

CustomTableListComponent* MixLibraryComponent::getTable()
{
    return table.get();
}

bool MixLibraryComponent::isInterestedInDragSource(const SourceDetails& details)
{
    return acceptsDescription(details.description.toString());
}

void MixLibraryComponent::itemDragEnter(const SourceDetails& details)
{
    if (!acceptsDescription(details.description.toString()))
        return;
    setDragHighlight(true);
    // A drag from this component, or one during a sync, gets the highlight but not the copy
    // cursor.
    if (details.sourceComponent != this && !isLibrarySyncing())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void MixLibraryComponent::itemDragExit(const SourceDetails&)
{
    setDragHighlight(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void MixLibraryComponent::itemDropped(const SourceDetails& details)
{
    // JUCE delivers a drop only to a target that said it was interested, so acceptsDescription has
    // already passed.
    dropDescription(details.description.toString());
    setDragHighlight(false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void MixLibraryComponent::setDragHighlight(bool on)
{
    table->getTableListBox().setDragOver(on);
    table->updateContentAndRepaint();
}
