#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"

#include "analysis/discid/DiscIdManager.h"
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/ImportableFiles.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/TrackTableComponent.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"

namespace
{
constexpr int brokenAnalysisFlags = trackflags::tempoAnalysisFailed | trackflags::notAnalysable;
constexpr int analysisResultFlags = trackflags::tempoAnalysisFailed | trackflags::analysed | trackflags::notAnalysable;

iTunesImportManager* iTunesImport()
{
    auto* holder = VantrelleHolder::getInstanceWithoutCreating();
    return holder ? holder->getITunesImportManager() : nullptr;
}
} // namespace

ComputerTrackLibraryComponent::ComputerTrackLibraryComponent(MusicRepository& repository, DiscIdManager& discIds)
    : TrackLibraryComponent(repository, discIds.getDictionary())
{
    loadSettings();
    createTable("Track");
    analyzerQueue = std::make_unique<TrackAnalyzerQueue>(discIds.getDictionary());
    analysisProgress = analyzerQueue->addListener([this] { analyzerQueueChanged(); });
    if (auto* manager = iTunesImport())
        manager->addChangeListener(this);
    lastDirectory = settings::getUserSettings().getValue(settings::keys::lastDirectory);
    volumeChanges = discIds.addListener([this] { discIdsChanged(); });
    getTrackTable()->restoreHeaderState();
    refreshList();
    repairBrokenTracksOnce();
}

ComputerTrackLibraryComponent::~ComputerTrackLibraryComponent()
{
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
    const auto ids = repository.queryTrackIds(brokenQuery);
    {
        MusicRepository::WriteLock lock(repository);
        for (const auto id : ids)
            if (auto record = repository.getTrack(lock, id, false))
            {
                auto repaired = *record;
                repaired.track_flags &= ~analysisResultFlags;
                repository.updateTrack(lock, id, repaired, trackColumnBit(TrackColumn::track_flags), false);
            }
    }
    repository.flush();
    analyzerQueue->refresh();
    settings.setValue(settings::keys::reanalyzeDoneOnBrokenFiles, true);
}

bool ComputerTrackLibraryComponent::acceptsDescription(const juce::String& description)
{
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
        if (view)
            view->importDroppedFiles(files);
    });
}

void ComputerTrackLibraryComponent::importDroppedFiles(const juce::StringArray& files)
{
    setDragHighlight(false);
    try
    {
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
