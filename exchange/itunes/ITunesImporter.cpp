/*
 * Runs in three stages whose order matters: importTrack updates mapped tracks at once and queues
 * unknown files, tracksDone sends the queue through importTrackFiles, which calls back into this
 * object for its files, and importPlaylist turns external ids into local ones through the mappings
 * stored by then. The queue is two parallel lists, paths and file data, joined by index. Reading
 * the library fills the first half of the progress and importing files the second. Repository
 * locks are taken per step and not held over the pass.
 */
#include "exchange/itunes/ITunesImporter.h"

#include "exchange/itunes/ITunesTracksHandler.h"
#include "exchange/itunes/ITunesTrackFile.h"
#include "exchange/itunes/ImportProgress.h"
#include "exchange/itunes/ThreadStopException.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/import/TrackImport.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
constexpr int updatesPerFlush = 500;
constexpr const char* caseCreator = "Vantrelle Editor";
// The file's own location and format stay; every other column iTunes gave is taken over.
constexpr std::uint64_t fileColumns = trackColumnBit(TrackColumn::location) | trackColumnBit(TrackColumn::format);
} // namespace

// The track count is raised to at least 1 because importTrack divides by it. The flush function
// refers to the repository itself, which must outlive the importer since the destructor may still
// flush.
iTunesImporter::iTunesImporter(MusicRepository& repository, const juce::Thread& thread, Choices choices,
                               ImportProgress& progress, int libraryTrackCount)
    : repository(repository), thread(thread), choices(choices), progress(progress),
      libraryTrackCount(std::max(libraryTrackCount, 1)), flushRepository([&repository] { repository.flush(); }),
      tagNames(tl::TagInserter::createTagNameMap())
{
}

iTunesImporter::~iTunesImporter()
{
    if (updatesSinceFlush == 0)
        return;
    // An exception leaving a destructor would end the program, and this one also runs while a stop
    // or cancel exception unwinds.
    try
    {
        flushRepository();
    }
    catch (...)
    {
        // The cached changes stay dirty and go out with the repository's next flush.
    }
}

void iTunesImporter::throwIfStopped() const
{
    // Asked first, so a cancel wins when the thread has been told to stop as well.
    progress.throwIfCancelled();
    if (thread.threadShouldExit())
        throw ThreadStopException();
}

bool iTunesImporter::importTrack(const juce::String& source, juce::int64 externalId, const tl::TrackMd& track,
                                 std::uint32_t tagChecksum, std::uint32_t locationChecksum, std::uint64_t mask)
{
    throwIfStopped();
    // With 200 tracks, the 51st finds tracksSeen at 50 and reports 0.125. Counting comes before
    // the path test, so tracks without an importable file move the bar too.
    progress.setProgress(tracksSeen * 0.5 / libraryTrackCount);
    ++tracksSeen;
    const juce::String path = importableTrackPath(track.location);
    if (path.isEmpty())
        return true;
    const Mapping stored = findMapping(source, externalId, path, tagChecksum, locationChecksum);
    // A known track is updated even with importTracks off; that choice only governs new files.
    if (stored.trackId >= 0)
        updateMappedTrack(source, externalId, stored, track, tagChecksum, locationChecksum, mask, path);
    else if (choices.importTracks)
    {
        // Both lists grow together, since beforeInsert and afterInsert find a file's data by the
        // index of its path.
        newPaths.add(path);
        newFiles.push_back({externalId, tagChecksum, locationChecksum, track, mask});
    }
    return true;
}

// The mapped track, or with linking on the one track already in the library at the file's
// location: its tags are then taken over and the mapping made.
iTunesImporter::Mapping iTunesImporter::findMapping(const juce::String& source, juce::int64 externalId,
                                                    const juce::String& path, std::uint32_t tagChecksum,
                                                    std::uint32_t locationChecksum)
{
    Mapping mapping;
    {
        // The lock ends with this block, before findTrackAtLocation starts its query.
        MusicRepository::ReadLock lock(repository);
        mapping.trackId = repository.lookupTrackMapping(lock, source, externalId, mapping.tagChecksum,
                                                        mapping.locationChecksum);
    }
    if (mapping.trackId >= 0 || !choices.linkTracks)
        return mapping;
    mapping.trackId = findTrackAtLocation(path);
    // Taking the new location checksum makes updateMappedTrack see no move, while the inverted tag
    // checksum (0x0000000F becomes 0xFFFFFFF0) is sure to differ, so the tags are taken over and
    // the mapping stored. If no track was found, the id is still -1 and importTrack treats the
    // file as new.
    mapping.locationChecksum = locationChecksum;
    mapping.tagChecksum = ~tagChecksum; // any value but the new one
    return mapping;
}

juce::int64 iTunesImporter::findTrackAtLocation(const juce::String& path)
{
    juce::String discId, location;
    getDiscIdAndLocation(discId, path, location);
    if (discId.isEmpty())
        return -1;
    TrackFilter filter;
    filter.location = location;
    TrackQuery query;
    query.filter = &filter;
    const std::vector<juce::int64> found = repository.queryTrackIds(query);
    // Two or more hits are ambiguous and count as none.
    return found.size() == 1 ? found.front() : -1;
}

void iTunesImporter::updateMappedTrack(const juce::String& source, juce::int64 externalId, const Mapping& stored,
                                       const tl::TrackMd& track, std::uint32_t tagChecksum,
                                       std::uint32_t locationChecksum, std::uint64_t mask, const juce::String& path)
{
    const bool tagsChanged = stored.tagChecksum != tagChecksum;
    const bool moved = stored.locationChecksum != locationChecksum;
    if (!tagsChanged && !moved)
        return;
    bool updated = tagsChanged && takeOverTags(stored.trackId, track, mask);
    // The move stands to the left of the "or" on purpose: with updated first, a successful tag
    // update would short-circuit the expression and the location would never be written.
    updated = (moved && moveLocation(stored.trackId, path)) || updated;
    // Stored even when the user's edits kept the tags out, so the next pass finds equal checksums
    // and does not try again.
    storeMapping(source, externalId, stored.trackId, tagChecksum, locationChecksum);
    if (updated)
        countUpdate();
}

// Unless the user edited the track here, whose tags then win.
bool iTunesImporter::takeOverTags(juce::int64 trackId, const tl::TrackMd& track, std::uint64_t mask)
{
    // One write lock spans the check and the update, so the edited flag cannot change between them
    // under another lock holder.
    MusicRepository::WriteLock lock(repository);
    const auto current = repository.getTrack(lock, trackId, false);
    if (current == nullptr || (current->track_flags & trackflags::userEdited) != 0)
        return false;
    repository.updateTrack(lock, trackId, track, mask & ~fileColumns, true);
    return true;
}

// The new location only; the track's disc id column stays as it was.
bool iTunesImporter::moveLocation(juce::int64 trackId, const juce::String& path)
{
    tl::TrackMd moved;
    juce::String discId;
    getDiscIdAndLocation(discId, path, moved.location);
    if (discId.isEmpty())
        return false;
    MusicRepository::WriteLock lock(repository);
    // The mask names the location alone because the rest of the record is blank and must not reach
    // the stored track.
    repository.updateTrack(lock, trackId, moved, trackColumnBit(TrackColumn::location), true);
    return true;
}

void iTunesImporter::storeMapping(const juce::String& source, juce::int64 externalId, juce::int64 trackId,
                                  std::uint32_t tagChecksum, std::uint32_t locationChecksum)
{
    // Each mapping commits in a transaction of its own, so those already stored survive a pass
    // that is stopped later.
    MusicRepository::WriteLock lock(repository);
    ScopedTransaction transaction(repository);
    repository.storeTrackMapping(lock, transaction, source, externalId, trackId, tagChecksum, locationChecksum);
    transaction.commit();
}

void iTunesImporter::countUpdate()
{
    // Incremented before the comparison: the 500th update still returns and the 501st flushes.
    if (++updatesSinceFlush <= updatesPerFlush)
        return;
    flushRepository();
    updatesSinceFlush = 0;
}

void iTunesImporter::tracksDone()
{
    if (newPaths.isEmpty())
        return;
    // This object is passed twice, once as the import's callback and once as its source of disc
    // ids and locations.
    importTrackFiles(repository, *this, *this, newPaths, false);
}

void iTunesImporter::fileBegun(const juce::String&, int, int fileNumber)
{
    throwIfStopped();
    // File numbers start at 1: the third of 4 files reports 0.5 + 2 * 0.5 / 4 = 0.75. The divisor
    // is not zero, as tracksDone returns early on an empty queue.
    progress.setProgress(0.5 + (fileNumber - 1) * 0.5 / newPaths.size());
}

// Lays the columns iTunes supplied, as told by the file's mask, over the record about to be
// inserted. An index outside the queue leaves the record as it came.
void iTunesImporter::beforeInsert(tl::TrackMd& record, int index)
{
    if (index >= 0 && index < static_cast<int>(newFiles.size()))
        copyTrackColumns(record, newFiles[static_cast<size_t>(index)].track, newFiles[static_cast<size_t>(index)].mask & ~fileColumns);
}

void iTunesImporter::afterInsert(MusicRepository&, ScopedTransaction& transaction, int index, juce::int64 trackId)
{
    if (index < 0 || index >= static_cast<int>(newFiles.size()))
        return;
    const NewFile& file = newFiles[static_cast<size_t>(index)];
    MusicRepository::WriteLock lock(repository); // taken again: the batch insert holds it already
    // Uses the caller's transaction instead of storeMapping's own, so the new track and its
    // mapping are committed together. The source name must equal the one importTrack receives, or
    // later passes would not find the mapping.
    repository.storeTrackMapping(lock, transaction, tl::iTunesTracksHandler::sourceName, file.externalId, trackId,
                                 file.tagChecksum, file.locationChecksum);
}

// The location is the path unchanged, so the search in findTrackAtLocation and the value written
// by moveLocation have the same form. Callers here take an empty disc id as failure.
void iTunesImporter::getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location)
{
    discId = DiscIdDictionary::getInstance().getDiscId(path);
    location = path;
}

bool iTunesImporter::importPlaylist(const juce::String& source, const juce::String& name, juce::int64, bool master,
                                    const std::vector<juce::int64>& trackIds)
{
    throwIfStopped();
    // Skipped playlists return true, because false makes the handler throw and would end the whole
    // pass.
    if (master)
        return true;
    {
        MusicRepository::ReadLock lock(repository);
        // An existing case is left alone, so repeated imports make no duplicates; of two playlists
        // with one name, only the first can become a case.
        if (repository.caseNameExists(lock, name))
            return true;
    }
    const std::vector<juce::int64> localIds = localTrackIds(source, trackIds);
    // Without this test, a playlist with no mapped track would leave an empty case behind.
    if (localIds.empty())
        return true;
    tl::CaseMd record;
    record.name = name;
    record.date_created = juce::Time::currentTimeMillis();
    record.year = juce::Time::getCurrentTime().getYear();
    record.creator_id = caseCreator;
    // Taken only now, after the read locks above have been released. The case and its tracks then
    // go in under one lock and one transaction.
    MusicRepository::WriteLock lock(repository);
    ScopedTransaction transaction(repository);
    const juce::int64 caseId = repository.insertCase(record);
    repository.addTracksToCase(lock, transaction, caseId, localIds);
    transaction.commit();
    return true;
}

// In the playlist's order; tracks that are not mapped are left out.
std::vector<juce::int64> iTunesImporter::localTrackIds(const juce::String& source,
                                                       const std::vector<juce::int64>& externalIds)
{
    std::vector<juce::int64> localIds;
    MusicRepository::ReadLock lock(repository);
    // A track listed twice in the playlist is also returned twice.
    for (const juce::int64 externalId : externalIds)
    {
        std::uint32_t tagChecksum = 0, locationChecksum = 0;
        const juce::int64 trackId = repository.lookupTrackMapping(lock, source, externalId, tagChecksum, locationChecksum);
        if (trackId >= 0)
            localIds.push_back(trackId);
    }
    return localIds;
}
