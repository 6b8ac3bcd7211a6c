/*
 * Works on the audio clips of mix documents and on the library tracks behind them: it gathers and
 * repairs clips, fills in their descriptive texts, loads stored mixes and checks that tracks are
 * available. A mix's track ids come from the clips of a temporarily loaded document, a case's from
 * a repository query, and both feed the same check. Walks over a document's clips are made under
 * that document's lock.
 */
#include "exchange/helpers/MixTracks.h"

#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/ProcessesOfType.h"
#include "exchange/helpers/TrackRows.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/AudioClipException.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/tools/SkipLoopRepair.h"
#include "musicdb/repository/MusicRepository.h"

#include <mutex>

namespace
{
// Takes no lock itself; the caller must already hold the document's lock.
std::vector<AudioClip*> clipsOf(MixDocument& document)
{
    return vexolin::audioengine::processesOfType<AudioClip>(document.getTracks());
}

// An empty list gives true, so a mix or case that yields no track ids is kept.
bool tracksAvailable(const std::vector<juce::int64>& trackIds, MusicRepository& repository, bool checkFiles)
{
    return std::all_of(trackIds.begin(), trackIds.end(), [&](juce::int64 id) {
        const auto track = readTrackRow(repository, id, false);
        return track != nullptr && (!checkFiles || juce::File(track->location).existsAsFile());
    });
}

// Appends to kept without clearing it, in the order of ids. With ids 3, 5 and 8 and a track of 5
// missing, kept gains 3 and 8 and the result is false.
template <typename TrackIdsOf>
bool checkAvailable(const std::vector<juce::int64>& ids, std::vector<juce::int64>& kept, MusicRepository& repository,
                    bool checkFiles, TrackIdsOf trackIdsOf)
{
    bool all = true;
    for (const auto id : ids)
    {
        if (tracksAvailable(trackIdsOf(id, repository), repository, checkFiles))
            kept.push_back(id);
        else
            all = false;
    }
    return all;
}
} // namespace

std::vector<AudioClip*> collectAudioClips(MixDocument& document)
{
    // The lock ends with this call, so the returned pointers hold only while the caller keeps the
    // clips from being removed.
    const std::lock_guard guard(document.getLock());
    return clipsOf(document);
}

void fixAllIgnoresOverlappingLoops(MixDocument& document)
{
    const std::lock_guard guard(document.getLock());
    for (auto* clip : clipsOf(document))
        fixIgnoresOverlappingLoops(*clip);
}

void fillClipFuzzyIds(MixDocument& document, MusicRepository& repository, bool decode)
{
    const std::lock_guard guard(document.getLock());
    if (decode)
        document.decodeStoredTexts();
    for (auto* clip : clipsOf(document))
    {
        auto& fuzzy = clip->getGlobalContext().getFuzzyId();
        // The title alone decides: a clip that has one keeps its album, artist and genre, even
        // where those are empty.
        if (fuzzy.getTitle().isNotEmpty())
            continue;
        const auto track = readTrackRow(repository, clip->getLocalContext().getLibraryId(), false);
        if (track == nullptr)
            continue;
        fuzzy.setAlbum(track->album);
        fuzzy.setArtist(track->artist);
        fuzzy.setGenre(track->genre);
        fuzzy.setTitle(track->title);
    }
    // A second pass after the filling, so it also covers texts just taken from the library.
    if (decode)
        for (auto* clip : clipsOf(document))
            clip->getGlobalContext().getFuzzyId().decodeStoredTexts();
}

juce::String withStoredMixBlob(juce::int64 mixId, MusicRepository& repository,
                               const std::function<juce::String(DbBlob&)>& use)
{
    // Locals are destroyed in reverse order: the blob goes first, then the transaction, then the
    // lock. The callback must therefore not keep the blob beyond its call.
    const MusicRepository::ReadLock lock(repository);
    const ScopedTransaction transaction(repository);
    const auto blob = repository.openMixContentBlob(lock, transaction, mixId);
    if (blob == nullptr)
        return "The mix " + juce::String(mixId) + " has no stored document";
    return use(*blob);
}

juce::String loadStoredMix(juce::int64 mixId, MusicRepository& repository, MixDocument& document)
{
    return withStoredMixBlob(mixId, repository, [&](DbBlob& blob) { return document.loadFromBlob(blob); });
}

std::vector<juce::int64> getMixTrackIds(juce::int64 mixId, MusicRepository& repository)
{
    MixDocument document({});
    // A non-empty text is an error message, so a mix that fails to load gives the same empty list
    // as one without clips.
    if (loadStoredMix(mixId, repository, document).isNotEmpty())
        return {};
    std::vector<juce::int64> ids;
    // One id per clip, so a track used by two clips appears twice.
    for (auto* clip : collectAudioClips(document))
        ids.push_back(clip->getLocalContext().getLibraryId());
    return ids;
}

std::vector<juce::int64> getCaseTrackIds(juce::int64 caseId, MusicRepository& repository)
{
    TrackFilter filter;
    filter.caseIds.push_back(caseId);
    TrackQuery query;
    // The query only points to the filter, which must live until queryTrackIds has returned.
    query.filter = &filter;
    return repository.queryTrackIds(query);
}

bool checkMixTracksAvailable(const std::vector<juce::int64>& mixIds, std::vector<juce::int64>& kept,
                             MusicRepository& repository, bool checkFiles)
{
    return checkAvailable(mixIds, kept, repository, checkFiles, getMixTrackIds);
}

bool checkCaseTracksAvailable(const std::vector<juce::int64>& caseIds, std::vector<juce::int64>& kept,
                              MusicRepository& repository, bool checkFiles)
{
    return checkAvailable(caseIds, kept, repository, checkFiles, getCaseTrackIds);
}

std::unique_ptr<AudioClip> createClipForTrack(juce::int64 trackId)
{
    // An id of -1 stands for no track, so no clip is built for it.
    if (trackId == -1)
        return nullptr;
    auto clip = std::make_unique<AudioClip>("Clip");
    clip->getLocalContext().setLibraryId(trackId);
    try
    {
        // A clip that cannot be prepared is destroyed and gives null, as does an
        // AudioClipException; other exceptions reach the caller.
        return clip->prepare(vexolin::audioengine::getEngineBlockSize(), true) ? std::move(clip) : nullptr;
    }
    catch (const AudioClipException&)
    {
        return nullptr;
    }
}
