/*
 * Copies a mix by loading its document into memory, rewriting it there for the destination library
 * and storing it as a new mix. Each clip yields one entry in a list of destination track ids, and
 * that list's order carries through to the cue points and the mix-track rows. The source is not
 * written to, so giving up before the insert needs no undoing. After the insert, a failure to
 * store the content is answered by deleting the new mix.
 */
#include "exchange/sync/MixCopy.h"

#include "audioengine/graph/EngineGlobals.h"
#include "exchange/helpers/MixTracks.h"
#include "exchange/helpers/TrackRows.h"
#include "exchange/helpers/TrackState.h"
#include "exchange/sync/CreationDate.h"
#include "foundation/logging/Logger.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace
{
// The document exists only in memory, so copyMix may change it freely without touching the stored
// source mix.
struct SourceMix
{
    tl::MixMd record;
    std::unique_ptr<MixDocument> document;
};

// The mix's record and loaded document; nothing when it has left the library or does not load.
std::optional<SourceMix> loadSourceMix(MusicRepository& source, juce::int64 mixId)
{
    // Held until the function returns and released with it, so the source is no longer locked here
    // when the destination is written.
    const MusicRepository::WriteLock lock(source);
    const auto ids = source.queryMixIds(nullptr, {}, 0);
    if (std::find(ids.begin(), ids.end(), mixId) == ids.end())
        return std::nullopt;
    // Needed to open the blob. It is not committed, as nothing is written through it.
    ScopedTransaction transaction(source);
    SourceMix mix{source.getMix(lock, mixId), std::make_unique<MixDocument>(juce::String())};
    const auto blob = source.openMixContentBlob(lock, transaction, mixId);
    if (const auto error = mix.document->loadFromBlob(*blob); error.isNotEmpty())
    {
        logWarning("Synchronisation passed over mix " + juce::String(mixId) + ": " + error);
        return std::nullopt;
    }
    return mix;
}

// Points the clip at its destination track; the track's id, or -1 when it has none.
juce::int64 remapClip(AudioClip& clip, MusicRepository& source, MusicRepository& destination,
                      const LocatedTrackIds& located)
{
    // The clip still carries the source library's id at this point. It must be read before
    // setLibraryId overwrites it with the destination's.
    const auto target = findDestinationTrack(source, destination, clip.getLocalContext().getLibraryId(), located);
    if (target == -1)
        return -1;
    clip.getLocalContext().setLibraryId(target);
    // The path follows the destination row, since the file lies elsewhere in that library. If the
    // row cannot be read, the clip keeps its old path.
    if (const auto track = readTrackRow(destination, target, false))
        clip.setFilePath(track->location);
    return target;
}

// Orphans are collected first and removed afterwards, because removing inside the index loop would
// shift the processes not yet visited. With an empty clip list every positioned transition is
// dropped.
void removeTransitionsOverlappingNoClip(MixDocument& document, const std::vector<AudioClip*>& clips)
{
    auto& transitions = document.getTransitions();
    std::vector<vexolin::audioengine::AudioProcess*> orphaned;
    for (int i = 0; i < transitions.getProcessCount(); ++i)
    {
        vexolin::audioengine::AudioProcess* process = nullptr;
        transitions.getProcess(i, &process);
        auto* transition = dynamic_cast<PositionedEvent*>(process);
        // A process that is not a PositionedEvent has no position to compare and stays in the
        // document.
        if (transition != nullptr
            && std::none_of(clips.begin(), clips.end(), [&](AudioClip* clip) { return transition->overlaps(*clip); }))
            orphaned.push_back(process);
    }
    for (auto* process : orphaned)
    {
        // Taken out of the container before it is deleted, so the container does not hold a
        // dangling pointer.
        transitions.removeProcess(process, false);
        delete process;
    }
}

// The source's cue point of each destination track at its index in the source mix; 0 where the
// destination track has no counterpart in the source.
std::vector<juce::int64> sourceCuePoints(MusicRepository& source, MusicRepository& destination, juce::int64 mixId,
                                         const std::vector<juce::int64>& trackIds)
{
    // Gets exactly one entry per track id, zeros included, because storeMixContent reads both
    // lists with the same index.
    std::vector<juce::int64> cues;
    for (size_t index = 0; index < trackIds.size(); ++index)
    {
        juce::int64 cue = 0;
        const auto track = readTrackRow(destination, trackIds[index], false);
        if (track != nullptr && track->global_id.isNotEmpty())
            if (const auto sourceTrack = findTrackIdByGlobalId(source, track->global_id); sourceTrack != -1)
            {
                const MusicRepository::ReadLock lock(source);
                // The index is part of the lookup, so a track used twice in the mix, say at 0 and
                // 3, is asked for once per position.
                cue = source.getMixTrackCuePoint(lock, mixId, sourceTrack, juce::int64(index));
            }
        cues.push_back(cue);
    }
    return cues;
}

// The document into the new mix's blob and one mix-track row per clip, in one transaction.
void storeMixContent(MusicRepository& destination, juce::int64 newMixId, MixDocument& document,
                     const std::vector<juce::int64>& trackIds, const std::vector<juce::int64>& cues)
{
    const MusicRepository::WriteLock lock(destination);
    ScopedTransaction transaction(destination);
    // Comes before measuring, so that the size given to the new blob is that of the document as it
    // will be saved.
    fixAllIgnoresOverlappingLoops(document);
    const int size = document.measureBlobSize();
    if (size == 0)
        throw std::runtime_error("the mix document cannot be written");
    auto blob = destination.createMixContentBlob(lock, transaction, newMixId, size);
    if (const auto error = document.saveToBlob(*blob); error.isNotEmpty())
        throw std::runtime_error(error.toStdString());
    // The blob is released before the rows are inserted and the transaction is committed.
    blob.reset();
    for (size_t index = 0; index < trackIds.size(); ++index)
        destination.insertMixTrack(lock, transaction, newMixId, trackIds[index], juce::int64(index), cues[index]);
    transaction.commit();
}
} // namespace

bool copyMix(MusicRepository& source, MusicRepository& destination, juce::int64 mixId, const LocatedTrackIds& located)
{
    auto mix = loadSourceMix(source, mixId);
    if (!mix)
        return false;
    const auto clips = collectAudioClips(*mix->document);
    std::vector<juce::int64> trackIds;
    double latestEnd = 0.0;
    for (auto* clip : clips)
    {
        trackIds.push_back(remapClip(*clip, source, destination, located));
        // Taken over all clips, as the clip that ends last need not be the last in the list.
        latestEnd = std::max(latestEnd, clip->getEnd());
    }
    removeTransitionsOverlappingNoClip(*mix->document, clips);
    // One unmatched clip rejects the whole mix. The check comes before insertMix, so the
    // destination is still untouched.
    if (std::find(trackIds.begin(), trackIds.end(), juce::int64(-1)) != trackIds.end())
        return false;
    if (mix->record.date_created == 0)
    {
        dateNow(mix->record);
        // Clip ends are in samples, so dividing by the engine rate gives seconds, cut to a whole
        // number: 13,230,000 at a rate of 44,100 becomes 300.
        mix->record.play_time_secs = int(latestEnd / vexolin::audioengine::getEngineSampleRate());
    }
    const auto cues = sourceCuePoints(source, destination, mixId, trackIds);
    // The row is created outside storeMixContent's transaction, because the content needs its id.
    // Ending that transaction uncommitted would therefore not remove it, which is why the handler
    // below deletes the mix.
    const auto newMixId = destination.insertMix(mix->record);
    try
    {
        storeMixContent(destination, newMixId, *mix->document, trackIds, cues);
        return true;
    }
    catch (const std::runtime_error& error)
    {
        logWarning("Synchronisation could not store mix " + mix->record.name + ": " + error.what());
        // The lock taken in storeMixContent was released when the exception left it, so the
        // handler takes its own.
        const MusicRepository::WriteLock lock(destination);
        destination.deleteMix(lock, newMixId);
        return false;
    }
}
