// The deletion of the selected tracks of a track table: confirmation, the rows, the open mix, the
// view, and last the audio files to the trash.
#include "exchange/trackops/TrackOperations.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "foundation/pool/WorkerPool.h"
#include "libraryviews/tracks/DeleteTrackDialog.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "libraryviews/tracks/TracksToBeDeletedJob.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"

namespace
{
enum Answer
{
    keepTracks = 0,
    removeTracks = 1,
    removeTracksAndTrashFiles = 2
};

// The layout of the mix open in the mix editor, or null.
ChannelLayoutComponent* openMixLayout()
{
    auto* sequencer = VantrelleHolder::getMixSequencerComponent();
    return sequencer != nullptr ? dynamic_cast<ChannelLayoutComponent*>(sequencer->getChannelLayout()) : nullptr;
}

// The question's texts: tracks used by a saved mix or case, or by the open mix, are named as such.
std::pair<juce::String, juce::String> deletionQuestion(bool referenced, size_t selectedRows)
{
    if (referenced)
        return {TRANS("referenced_track_remove_title"), TRANS("referenced_track_remove_message")};
    return {TRANS("remove_track_title"), selectedRows == 1 ? TRANS("remove_track_from_library_message")
                                                           : TRANS("remove_tracks_from_library_message")};
}

// The computer library asks with its own dialog, which can also send the files to the trash; the
// device library with a plain box.
Answer confirmDeletion(bool computer, const juce::String& title, const juce::String& message)
{
    if (!computer)
        return showNativeOkCancelBox(MessageBoxIcon::question, title, message) ? removeTracks : keepTracks;
    DeleteTrackDialog dialog(title, message);
    if (dialog.runModalLoop() != 1)
        return keepTracks;
    return dialog.getMoveToBin() ? removeTracksAndTrashFiles : removeTracks;
}

// The audio files of the tracks that exist now, for the trash.
void addExistingFiles(TracksToBeDeletedJob& job, TrackLibraryComponent& library, const std::vector<juce::int64>& ids)
{
    MusicRepository::ReadLock lock(library.getRepository());
    for (const auto id : ids)
        if (const auto record = library.getTrack(lock, id); record && juce::File(record->location).existsAsFile())
            job.addFile(record->location);
}
// Deletes the tracks' rows through the track operations and then their blocks from the open mix
// (layout, when they are in it) as one undoable step. False after a failure, which the user is told.
bool removeFromLibraryAndMix(MusicRepository& repository, const std::vector<juce::int64>& ids, bool allSelected,
                             ChannelLayoutComponent* layout)
{
    try
    {
        TrackOperations::getInstance()->deleteTracks(repository, ids, allSelected);
        if (layout != nullptr)
            layout->removeTracksWithIds(std::vector<std::int64_t>(ids.begin(), ids.end()));
        return true;
    }
    catch (const std::exception& failure)
    {
        logError(juce::String("Removing tracks failed: ") + failure.what());
        showNativeOkCancelBox(MessageBoxIcon::none, TRANS("could_not_remove_track_title"),
                              TRANS("could_not_remove_track_message"));
        return false;
    }
}
} // namespace

void TrackTableComponent::deleteSelectedTracks()
{
    if (!library.canDelete())
        return;
    auto job = std::make_unique<TracksToBeDeletedJob>();
    auto& repository = library.getRepository();
    const size_t selectedRows = size_t(getTableListBox().getNumSelectedRows());
    bool allSelected = false;
    std::vector<juce::int64> ids;
    {
        MusicRepository::ReadLock lock(repository);
        allSelected = juce::int64(selectedRows) == repository.getTrackCount();
        ids = allSelected ? library.getRows() : idsOfSelectedRows();
    }
    const bool computer = isComputerLibrary();
    auto* layout = computer ? openMixLayout() : nullptr;
    const bool inOpenMix = layout != nullptr && layout->containsAnyTrack(std::vector<std::int64_t>(ids.begin(), ids.end()));
    const bool referenced = computer && (inOpenMix || repository.isAnyTrackUsed(ids));
    const auto [title, message] = deletionQuestion(referenced, selectedRows);
    if (const auto answer = confirmDeletion(computer, title, message); answer != keepTracks)
    {
        if (answer == removeTracksAndTrashFiles)
            addExistingFiles(*job, library, ids);
        // Rows that may still be in the library keep their audio files.
        if (!removeFromLibraryAndMix(repository, ids, allSelected, inOpenMix ? layout : nullptr))
            job->clearFiles();
        library.removeTracksFromLists(ids);
        getTableListBox().deselectAllRows();
        library.libraryChanged();
        rebuildEffectiveFilter();
        if (job->hasFiles())
            getWorkerThreadPool().addJob(job.release(), true);
    }
    updateContentAndRepaint();
    selectTracks(false, -1, -1);
}
