/*
 * Ties the computer library's list to its analyser queue, its importer and the user settings. Menu
 * imports start the import thread and return, while dropped files go through a waiting variant
 * that keeps the message loop running. Progress of the analyser, changes of the volumes and the
 * end of an import come back as callbacks. The constructor loads the settings before it builds the
 * table and fills the list, and the destructor writes them back.
 */
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"

#include "analysis/discid/DiscIdManager.h"
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/ImportableFiles.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackImportManager.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"

namespace
{
constexpr int brokenAnalysisFlags = trackflags::tempoAnalysisFailed | trackflags::notAnalysable;
// Includes the analysed flag besides the two failure flags, so a repaired record no longer counts
// as analysed.
constexpr int analysisResultFlags = trackflags::tempoAnalysisFailed | trackflags::analysed | trackflags::notAnalysable;
constexpr int waitSliceMs = 100; // the longest turn of the message loop while importFilesAndWait waits

// Never creates the holder, so the view's destructor can call it late in the shutdown; callers
// must expect null.
iTunesImportManager* iTunesImport()
{
    auto* holder = VantrelleHolder::getInstanceWithoutCreating();
    return holder ? holder->getITunesImportManager() : nullptr;
}
} // namespace

ComputerTrackLibraryComponent::ComputerTrackLibraryComponent(MusicRepository& repository, DiscIdManager& discIds)
    : TrackLibraryComponent(repository, discIds.getDictionary())
{
    // Must come before the table is created, because a track table reads the view's sort column
    // and direction while it builds its header.
    loadSettings();
    createTable("Track");
    analyzerQueue = std::make_unique<TrackAnalyzerQueue>(discIds.getDictionary());
    // The connection is declared after the queue and therefore destroyed before it, so no progress
    // callback reaches a view whose queue is going.
    analysisProgress = analyzerQueue->addListener([this] { analyzerQueueChanged(); });
    if (auto* manager = iTunesImport())
        manager->addChangeListener(this);
    lastDirectory = settings::getUserSettings().getValue(settings::keys::lastDirectory);
    volumeChanges = discIds.addListener([this] { discIdsChanged(); });
    // The end of an import only triggers an asynchronous update; the list is not refreshed inside
    // the callback.
    importManager = std::make_unique<TrackImportManager>(repository, discIds.getDictionary(),
                                                         [this] { triggerAsyncUpdate(); });
    getTrackTable()->restoreHeaderState();
    refreshList();
    repairBrokenTracksOnce();
}

ComputerTrackLibraryComponent::~ComputerTrackLibraryComponent()
{
    // The manager is looked up again instead of being kept from the constructor, as it may have
    // gone in the meantime.
    if (auto* manager = iTunesImport())
        manager->removeChangeListener(this);
    saveSettings();
}

ITrackAnalyzerQueue* ComputerTrackLibraryComponent::getTrackAnalyzerQueue()
{
    return analyzerQueue.get();
}

void ComputerTrackLibraryComponent::setShowingUnavailableTracks(bool showing)
{
    showUnavailableComputer = showing;
    // The base class lists by its own rule, so the new choice has to be passed on before the list
    // is refreshed.
    setAvailabilityRule();
    refreshList();
}

void ComputerTrackLibraryComponent::saveSettings()
{
    auto& settings = settings::getUserSettings();
    settings.setValue(settings::keys::trackSortField, query.sortColumn);
    settings.setValue(settings::keys::sortDecending, query.sortDescending);
    settings.setValue(settings::keys::showingUnavailableTracks, showUnavailableComputer);
}

void ComputerTrackLibraryComponent::loadSettings()
{
    pruneFilterValues();
    auto& settings = settings::getUserSettings();
    query.sortColumn = settings.getIntValue(settings::keys::trackSortField, 0);
    query.sortDescending = settings.getBoolValue(settings::keys::sortDecending, false);
    showUnavailableComputer = settings.getBoolValue(settings::keys::showingUnavailableTracks, true);
    setAvailabilityRule();
}

void ComputerTrackLibraryComponent::repairBrokenTracksOnce()
{
    auto& settings = settings::getUserSettings();
    if (settings.getBoolValue(settings::keys::reanalyzeDoneOnBrokenFiles, false))
        return;
    TrackFilter broken;
    broken.requiredFlags = brokenAnalysisFlags;
    TrackQuery brokenQuery;
    brokenQuery.filter = &broken;
    // The ids are collected before the write lock is taken. A track can disappear in between,
    // which is why each record is tested for null below.
    const auto ids = repository.queryTrackIds(brokenQuery);
    {
        MusicRepository::WriteLock lock(repository);
        for (const auto id : ids)
            if (auto record = repository.getTrack(lock, id, false))
            {
                // The change is made on a copy and handed to updateTrack with the bit of the flags
                // column only. A record marked analysed, tempoAnalysisFailed and fileMissing keeps
                // just fileMissing of the three.
                auto repaired = *record;
                repaired.track_flags &= ~analysisResultFlags;
                repository.updateTrack(lock, id, repaired, trackColumnBit(TrackColumn::track_flags), false);
            }
    }
    // Runs after the inner block has released the write lock, so that neither the flush nor the
    // queue's refresh is called with it held.
    repository.flush();
    analyzerQueue->refresh();
    // Set last: if the repair is cut short before this point, the next start does it again.
    settings.setValue(settings::keys::reanalyzeDoneOnBrokenFiles, true);
}

bool ComputerTrackLibraryComponent::isImporting()
{
    return importManager->isThreadRunning();
}

void ComputerTrackLibraryComponent::importFilesAndWait(const juce::StringArray& paths, bool recursive)
{
    // Tested before anything is started, so a second request leaves the running import alone.
    if (isImporting())
    {
        showNativeMessageBox(MessageBoxIcon::none, juce::translate("import_already_running_title"),
                             juce::translate("import_already_running_message"));
        throw ImportAlreadyInProgressException(__FILE__, __LINE__);
    }
    importManager->start(paths, recursive);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    // Other events are handled during the wait, so callers must expect the program's state to
    // change before this returns. A false result from the dispatch loop means that the program is
    // quitting, and the wait ends with an exception instead of a normal return.
    while (isImporting())
        if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(waitSliceMs))
            throw QuitException(__FILE__, __LINE__);
}

void ComputerTrackLibraryComponent::importFiles()
{
    auto* chooser = MessageBoxService::installed();
    if (chooser == nullptr)
        return;
    const auto chosen = chooser->chooseFilesToOpen(juce::translate("please_choose_files_to_import"), chooserStart(),
                                                   "*.*");
    // An empty choice means that the user cancelled; the remembered folder then stays as it was.
    if (chosen.isEmpty())
        return;
    juce::StringArray paths;
    for (const auto& file : chosen)
        paths.add(file.getFullPathName());
    // Only the folder of the first chosen file is remembered.
    rememberDirectory(chosen.getFirst().getParentDirectory());
    importManager->start(paths, false);
}

void ComputerTrackLibraryComponent::importDirectory()
{
    auto* chooser = MessageBoxService::installed();
    if (chooser == nullptr)
        return;
    const auto folder = chooser->chooseDirectory(juce::translate("please_choose_directory_to_import"), chooserStart());
    // A default File stands for a cancelled chooser.
    if (folder == juce::File())
        return;
    rememberDirectory(folder);
    // Recursive, unlike the import of chosen files, since the tracks may lie in subfolders.
    importManager->start({folder.getFullPathName()}, true);
}

juce::File ComputerTrackLibraryComponent::chooserStart() const
{
    return lastDirectory.isNotEmpty() ? juce::File(lastDirectory)
                                      : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

void ComputerTrackLibraryComponent::rememberDirectory(const juce::File& folder)
{
    lastDirectory = folder.getFullPathName();
    settings::getUserSettings().setValue(settings::keys::lastDirectory, lastDirectory);
}

bool ComputerTrackLibraryComponent::acceptsDescription(const juce::String& description)
{
    // Tracks dragged within the computer library have nothing to do here, so its own drags are
    // refused before the description is parsed.
    if (isComputerDragSource(description))
        return false;
    return !parseCaseDragDescription(description).empty() || !parseMixDragDescription(description).empty();
}

bool ComputerTrackLibraryComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return containsImportableAudioFiles(files, true);
}

void ComputerTrackLibraryComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // The import keeps the message loop running until it ends: not inside the drop's event.
    juce::Component::SafePointer<ComputerTrackLibraryComponent> view(this);
    juce::MessageManager::callAsync([view, files] {
        // The view may be deleted between the drop and this call; the pointer is then null and the
        // import is skipped. The paths were copied into the lambda and outlive the drop.
        if (view)
            view->importDroppedFiles(files);
    });
}

void ComputerTrackLibraryComponent::importDroppedFiles(const juce::StringArray& files)
{
    // Cleared before the import, as the call below does not return until the import has ended.
    setDragHighlight(false);
    try
    {
        // Both exceptions end here, because this runs from a message callback with no caller to
        // handle them.
        importFilesAndWait(files, true);
    }
    catch (const ImportAlreadyInProgressException&)
    {
        // The user has been told that an import runs.
    }
    catch (const QuitException&)
    {
        // The program is quitting: the drop has nothing left to do.
    }
}
