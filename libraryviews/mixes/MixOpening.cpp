// Opening a stored mix into the editor.
#include "libraryviews/mixes/ComputerMixLibraryComponent.h"

#include "app/VantrelleComponent.h"
#include "app/commands/ApplicationCommandManagerAccess.h"
#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/MixTracks.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "libraryviews/panels/MixComponent.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>
#include <mutex>

namespace
{
constexpr int mixListWindow = 0; // the main window's mini window of the open mix

enum LocateAnswer
{
    nothingMissing = 1,
    located = 2
};

VantrelleComponent* mainComponent()
{
    return dynamic_cast<VantrelleComponent*>(VantrelleHolder::getVantrelleComponent());
}

void showMixList()
{
    if (auto* main = mainComponent())
        main->showMiniWindow(mixListWindow, true);
}

void showLoadError(const juce::String& message)
{
    showNativeMessageBox(MessageBoxIcon::warning, juce::translate("load_mix_error"), message);
}

bool isAmong(const std::vector<juce::int64>& ids, juce::int64 id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Sorting brings equal ids together so that unique can drop the repeats: 7, 3, 7 is queued as 3,
// 7. Without a queue nothing happens.
void prioritizeAnalysis(std::vector<juce::int64> trackIds)
{
    std::sort(trackIds.begin(), trackIds.end());
    trackIds.erase(std::unique(trackIds.begin(), trackIds.end()), trackIds.end());
    if (auto* queue = VantrelleHolder::getTrackAnalyzerQueue())
        queue->prioritizeTracks(trackIds);
}
} // namespace

// Asking for the mix that is already open only brings up its window: it is not loaded again, so
// unsaved edits stay, and no change message goes out.
void ComputerMixLibraryComponent::openMix(juce::int64 mixId)
{
    if (mixId == getCurrentMixId())
    {
        showMixList();
        return;
    }
    try
    {
        // True from the question stops the opening; the stored mix is loaded only on false.
        if (!askToSaveCurrentMix(true))
            openStoredMix(mixId);
    }
    catch (const std::exception& failure)
    {
        const auto text = juce::String::fromUTF8(failure.what());
        logTrace(text);
        showLoadError(text);
    }
    catch (...)
    {
        logTrace("unknown load mix error");
        showLoadError({});
    }
    // Reached after a failed or declined opening too, so the listeners refresh whatever the
    // outcome.
    sendChangeMessage();
}

// Keeps the repository's order and any repeated ids. The read lock ends with the call, so the
// caller can go on to take a write lock.
std::vector<juce::int64> ComputerMixLibraryComponent::storedTrackIds(juce::int64 mixId)
{
    const MusicRepository::ReadLock lock(repository);
    std::vector<juce::int64> ids;
    for (const auto& [trackIndex, trackId] : repository.getMixTracks(lock, mixId, nullptr))
        ids.push_back(trackId);
    return ids;
}

// Loads into a document of its own and hands it to the editor only after the loading, relinking
// and locating steps. An early return therefore leaves the editor with the mix it had, though a
// relink may already have been written to the library.
void ComputerMixLibraryComponent::openStoredMix(juce::int64 mixId)
{
    auto* panel = getMixComponent();
    if (panel == nullptr)
        return;
    // Read before the writes below. The new document is not in the editor yet, so those writes
    // leave the stored image and preview markers alone and this copy still holds for both.
    const auto record = getMixRecord(mixId);
    std::vector<juce::int64> placeholders;
    // A negative track id in a row marks a placeholder: -17 is kept as 17, the form in which the
    // clips carry it.
    for (const auto trackId : storedTrackIds(mixId))
        if (trackId < 0)
            placeholders.push_back(-trackId);

    auto document = std::make_unique<MixDocument>(juce::String());
    if (const auto error = loadStoredMix(mixId, repository, *document); error.isNotEmpty())
    {
        showLoadError(error);
        return;
    }
    if (relinkPlaceholders(mixId, *document, placeholders))
        writeMix(mixId, *document);
    switch (locateMissingMixTracks(*document, false))
    {
        case located:
            writeMix(mixId, *document);
            break;
        case nothingMissing:
            break;
        default:
            return; // declined: the editor keeps its mix
    }
    // The move below empties the pointer, so whatever needs the document directly has to come
    // before it.
    document->prepareProcesses(vexolin::audioengine::getEngineBlockSize(), true);

    auto& sequencer = panel->getMixSequencer();
    sequencer.setDocument(std::move(document));
    if (auto* layout = dynamic_cast<ChannelLayoutComponent*>(sequencer.getChannelLayout()))
        layout->restorePreviewMarkersXml(record.preview_markers);
    // The mix just opened counts as unchanged; the commands are told afterwards so that their
    // state follows.
    JuceUndoManager::getInstance()->setChanged(false);
    if (auto* commands = getApplicationCommandManager())
        commands->commandStatusChanged();
    // Set only once the editor holds the document, so that a failed opening never pairs the new id
    // with the old document.
    setCurrentMixId(mixId);
    resetPlayCounted();
    panel->loadSleeveOfMix(record.mix_image);
    moveEditorToStart();
    // The rows are read again because relinking or locating may have rewritten them since the
    // first reading.
    prioritizeAnalysis(storedTrackIds(mixId));
    if (auto* main = mainComponent())
        main->showMixView();
    showMixList();
}

// Gives each placeholder clip the first library track stored under the clip's own file path. A
// clip whose path finds no track keeps its old id. True when at least one clip changed, which
// tells the caller to write the mix.
bool ComputerMixLibraryComponent::relinkPlaceholders(juce::int64 mixId, MixDocument& document,
                                                     const std::vector<juce::int64>& placeholders)
{
    if (placeholders.empty())
        return false;
    // The clips change.
    const std::lock_guard documentLock(document.getLock());
    bool relinked = false;
    for (auto* clip : collectAudioClips(document))
    {
        const auto oldId = clip->getLibraryId();
        if (!isAmong(placeholders, oldId))
            continue;
        // Taken inside the document lock, the same order as in saving; the reverse order could
        // deadlock against a save.
        const MusicRepository::WriteLock lock(repository);
        TrackFilter sameFile;
        sameFile.location = clip->getFilePath();
        TrackQuery query;
        query.filter = &sameFile;
        const auto found = repository.queryTrackIds(query);
        if (found.empty())
            continue;
        clip->loadFromLibrary(found.front(), true);
        repository.relinkMixTrack(lock, mixId, oldId, found.front());
        relinked = true;
    }
    return relinked;
}

// Needs the mix component to exist, which openStoredMix has checked by then. Without a stream
// process there is nothing to move.
void ComputerMixLibraryComponent::moveEditorToStart()
{
    if (auto* stream = getMixComponent()->getMixSequencer().getStreamProcess())
    {
        stream->seek(0.0, true, false);
        stream->setPlayMode(PositionAudioProcess::Stop); // paused at the start
    }
}
