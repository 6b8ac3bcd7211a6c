/*
 * Reads, changes and deletes tracks behind a cache of shared records with an LRU list. updateTrack
 * changes only the cached record and marks its tag dirty, with the changed columns, whereas
 * inserts and deletes go to the database at once. The table can therefore lag behind the cache,
 * and code that selects rows by SQL has to allow for that. rebaseDiscTracks shows the pattern: it
 * selects by SQL, checks the cached record and stores the result through updateTrack.
 */
#include "musicdb/database/RowReaders.h"
#include "musicdb/database/SqlText.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/discid/VolumePaths.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/repository/RepositoryRows.h"

#include <exception>

namespace
{
constexpr std::uint64_t dateModifiedBit = trackColumnBit(TrackColumn::date_modified);
constexpr int analysedFlag = 2;

// Where a track lands when its volume comes back at newRoot. A disc id that is itself a path is
// replaced in the location; any other identity was stored with a location relative to the volume.
juce::String rebasedLocation(const juce::String& location, const juce::String& discId, const juce::String& newRoot)
{
    if (!discId.containsAnyOf(":/\\"))
        return joinVolumePath(newRoot, location);
    // Location "D:\Music\a.mp3" with disc id "D:\" and new root "E:\" leaves "Music\a.mp3" to be
    // joined to "E:\". If the id does not occur, the whole location is joined.
    const int found = location.indexOfIgnoreCase(discId);
    return joinVolumePath(newRoot, found < 0 ? location : location.substring(found + discId.length()));
}
} // namespace

// Puts the rows of one bulk read into the cache and the caller's map.
class TrackIdInserter : public tl::ITrackRetrieval
{
public:
    using Add = std::function<std::shared_ptr<tl::TrackMd>(juce::int64, const tl::TrackMd&)>;
    explicit TrackIdInserter(Add addToCache) : add(std::move(addToCache)) {}
    void onTrack(juce::int64 trackId, const tl::TrackMd& record) override { add(trackId, record); }

private:
    Add add;
};

juce::int64 MusicRepository::insertTrack(ScopedTransaction& transaction, const tl::TrackMd& record)
{
    refuseIfReadOnly();
    juce::int64 trackId;
    {
        WriteLock writeLock(*this);
        trackId = database->insertTrack(transaction, record, -1);
    }
    // An inserted track may arrive analysed (copied between libraries), so all three counts go.
    invalidateTrackCounts();
    return trackId;
}

std::shared_ptr<tl::TrackMd> MusicRepository::getTrack(const AnyLock&, juce::int64 trackId, bool withContent)
{
    std::lock_guard cacheGuard(cacheLock);
    // The last argument asks for a tag even when the track does not exist; trackId -1 marks that
    // case and turns into null here. The record returned is the cached one itself, not a copy, so
    // a later updateTrack changes it for its holders too.
    const auto tag = findOrLoadTrack(trackId, withContent, true);
    return tag->trackId == -1 ? nullptr : tag->record;
}

void MusicRepository::updateTrack(const WriteLock&, juce::int64 trackId, const tl::TrackMd& source,
                                  std::uint64_t columnMask, bool loadIfMissing)
{
    refuseIfReadOnly();
    if (columnMask == 0)
        return;
    std::lock_guard cacheGuard(cacheLock);
    // With loadIfMissing false, a track that is not cached gives null and ends in the exception.
    const auto tag = findOrLoadTrack(trackId, false, loadIfMissing);
    if (tag == nullptr || tag->trackId == -1)
        throw std::exception();

    tl::TrackMd& record = *tag->record;
    const bool metadataChanged = copyTrackColumns(record, source, columnMask);
    if (stampsEditor)
    {
        record.modified_by_ed = editorId;
        tag->changedColumns |= trackColumnBit(TrackColumn::modified_by_ed);
    }
    tag->flags |= tl::TrackMdTag::dirty;
    tag->changedColumns |= columnMask;
    modified = true;
    // The date is set here only when columnMask does not bring one, as the caller's own date would
    // otherwise be overwritten.
    if (metadataChanged && (columnMask & dateModifiedBit) == 0)
    {
        record.date_modified = juce::Time::currentTimeMillis();
        tag->changedColumns |= dateModifiedBit;
    }
    // changedColumns also holds columns of earlier updates, so a later update of other columns may
    // drop the value again.
    if ((tag->changedColumns & trackColumnBit(TrackColumn::track_flags)) != 0)
        analysedTrackCount.reset();
    if ((tag->changedColumns & trackColumnBit(TrackColumn::file_size)) != 0)
        totalSizeMegabytes.reset();
}

void MusicRepository::deleteTrack(const WriteLock&, juce::int64 trackId)
{
    refuseIfReadOnly();
    std::lock_guard cacheGuard(cacheLock);
    const auto tag = findOrLoadTrack(trackId, false, true);
    if (tag->trackId == -1)
        throw std::exception();
    database->deleteTrack(trackId, *tag->record);
    // The tag knows its place in lruList, so the list entry and the cache entry go together. Both
    // go after the database delete, so if that throws, the cache still has the track.
    lruList.erase(tag->lruPosition);
    trackCache.erase(trackId);
    invalidateTrackCounts();
}

void MusicRepository::removeAllTracks(const WriteLock&)
{
    refuseIfReadOnly();
    std::lock_guard cacheGuard(cacheLock);
    {
        ScopedTransaction transaction(*database);
        std::vector<juce::int64> usedIds;
        // Mix entries outlive their tracks: each gets its own title, artist, album and play time
        // before the tracks go, and its id is negated, so 7 becomes -7. The >= 0 test skips
        // entries negated earlier. A track used more than once is listed more than once; its
        // second UPDATE matches nothing.
        database->exec(transaction, "SELECT track_id FROM mixtracks WHERE track_id >= 0;", collectNumber, &usedIds);
        for (const auto trackId : usedIds)
        {
            tl::TrackMd record;
            // There is no row to copy from, so the mix entry keeps its id.
            if (!database->getTrack(trackId, record, false))
                continue;
            database->exec(transaction, "UPDATE mixtracks SET track_id = -track_id, dup_title = " + quoteSql(record.title)
                                            + ", dup_artist = " + quoteSql(record.artist) + ", dup_album = "
                                            + quoteSql(record.album) + ", dup_play_time_secs = "
                                            + sqlUnsigned(record.play_time_secs) + " WHERE track_id = "
                                            + sqlSigned(trackId) + ";");
        }
        for (const char* table : {"casetracks", "tracks", "trackmap"})
            database->exec(transaction, juce::String("DELETE FROM ") + table + ";");
        transaction.commit();
    }
    // Cleared after the commit, so that an exception above leaves the cache as it was.
    trackCache.clear();
    lruList.clear();
    invalidateTrackCounts();
}

void MusicRepository::loadTracks(const AnyLock&, std::map<juce::int64, std::shared_ptr<tl::TrackMd>>& tracks)
{
    std::lock_guard cacheGuard(cacheLock);
    std::vector<juce::int64> pending;
    // Cached tracks are served from memory, with their unsaved changes, and the rest is left to
    // one SELECT. Reading the cached ones again would bring back older values from their rows.
    for (auto& [trackId, record] : tracks)
    {
        if (const auto tag = findOrLoadTrack(trackId, false, false))
            record = tag->record;
        else
            pending.push_back(trackId);
    }
    if (pending.empty())
        return;

    TrackIdInserter inserter([&](juce::int64 trackId, const tl::TrackMd& row) {
        auto tag = std::make_shared<tl::TrackMdTag>();
        tag->trackId = trackId;
        tag->record = std::make_shared<tl::TrackMd>(row);
        addToTrackCache(tag);
        // The key is already in the map, so this fills its slot. An id for which no row comes back
        // keeps the value the caller put there.
        return tracks[trackId] = tag->record;
    });
    ScopedTransaction transaction(*database);
    database->exec(transaction,
                   "SELECT " + trackColumnsWithoutContent() + " FROM tracks WHERE track_id IN "
                       + sqlIdList(pending) + ";",
                   readTrackToRetrieval, static_cast<tl::ITrackRetrieval*>(&inserter));
}

std::vector<juce::int64> MusicRepository::getUnanalysedTrackIds(const AnyLock&)
{
    // Flags 0 and 1 pass the test, 2 and 3 do not.
    return readIds("SELECT track_id FROM tracks WHERE NOT (track_flags & " + juce::String(analysedFlag) + ");");
}

std::vector<juce::int64> MusicRepository::findTrackIdsByGlobalId(const AnyLock&, const juce::String& globalId)
{
    return readIds("SELECT track_id FROM tracks WHERE global_id = " + quoteSql(globalId) + ";");
}

juce::int64 MusicRepository::findTrackId(const AnyLock&, const juce::String& discId, const juce::String& location)
{
    TrackFilter filter;
    filter.discIds.add(discId);
    filter.location = location;
    TrackQuery query;
    query.filter = &filter;
    const auto ids = queryTrackIds(query);
    // Several matches give the first of them; -1 stands for none.
    return ids.empty() ? -1 : ids.front();
}

bool MusicRepository::hasTrackAtLocation(const AnyLock&, ScopedTransaction& transaction, const juce::String& location)
{
    return database->trackExistsAtLocation(transaction, location);
}

bool MusicRepository::hasTrackOnDisc(const AnyLock&, ScopedTransaction& transaction, const juce::String& location,
                                     const juce::String& discId)
{
    return database->trackExistsAtLocationOnDisc(transaction, location, discId);
}

bool MusicRepository::isAnyTrackUsed(const std::vector<juce::int64>& trackIds)
{
    ReadLock readLock(*this);
    std::lock_guard cacheGuard(cacheLock);
    // An empty list asks about the whole library. Entries with negated ids, left by
    // removeAllTracks, do not count.
    const juce::String condition = trackIds.empty() ? juce::String("track_id >= 0;")
                                                    : "track_id IN " + sqlIdList(trackIds) + ";";
    for (const char* counter : {"SELECT COUNT(mix_id) FROM mixtracks WHERE ", "SELECT COUNT(case_id) FROM casetracks WHERE "})
    {
        const auto count = readIds(counter + condition);
        if (!count.empty() && count.front() > 0)
            return true;
    }
    return false;
}

juce::int64 MusicRepository::getTracksFileSize(const AnyLock&, const std::vector<juce::int64>& trackIds)
{
    const juce::int64 libraryTracks = getTrackCount();
    if (libraryTracks == 0 || trackIds.empty())
        return 0;
    // As many ids as the library has tracks is taken to mean all of them, which saves a long IN
    // list. trackIds must therefore be free of duplicates.
    const juce::String sql = juce::int64(trackIds.size()) == libraryTracks
                                 ? juce::String("SELECT SUM(file_size) FROM tracks;")
                                 : "SELECT SUM(file_size) FROM tracks WHERE track_id IN" + sqlIdList(trackIds) + ";";
    const auto sum = readIds(sql);
    return sum.empty() ? 0 : sum.front();
}

juce::int64 MusicRepository::lookupTrackMapping(const AnyLock&, const juce::String& extDb, juce::int64 extId,
                                                std::uint32_t& tagHash, std::uint32_t& locationHash)
{
    return database->lookupTrackMapping(extDb, extId, tagHash, locationHash);
}

void MusicRepository::storeTrackMapping(const WriteLock&, ScopedTransaction& transaction, const juce::String& extDb,
                                        juce::int64 extId, juce::int64 intId, std::uint32_t tagHash,
                                        std::uint32_t locationHash)
{
    refuseIfReadOnly();
    database->storeTrackMapping(transaction, extDb, extId, intId, tagHash, locationHash);
}

void MusicRepository::rebaseDiscTracks(const WriteLock& writeLock, const juce::String& discId, const juce::String& newRoot)
{
    TrackFilter filter;
    filter.discIds.add(discId);
    TrackQuery query;
    query.filter = &filter;
    for (const auto trackId : queryTrackIds(query))
    {
        // The file may still hold the old disc id of a track rebased in the cache.
        const auto stored = getTrack(writeLock, trackId, false);
        if (stored == nullptr || stored->discid != discId)
            continue;
        // A copy, because stored is the cached record itself: changed in place, it would leave
        // updateTrack no difference to detect.
        tl::TrackMd record = *stored;
        std::uint64_t mask = trackColumnBit(TrackColumn::discid);
        // With a disc id both columns change together. With an empty one the location is kept and
        // the disc id becomes the volume root of that location, so newRoot plays no part.
        if (discId.isNotEmpty())
        {
            record.location = rebasedLocation(record.location, discId, newRoot);
            record.discid = newRoot;
            mask |= trackColumnBit(TrackColumn::location);
        }
        else
            record.discid = volumeRootOf(record.location, discIdDictionary().getMountTable());
        // loadIfMissing can be false, as getTrack above has brought the track into the cache.
        updateTrack(writeLock, trackId, record, mask, false);
    }
}

lite::signals::Connection MusicRepository::rebaseReturningVolumes(DiscIdDictionary& dictionary)
{
    // The handler captures this, so the connection must be cut before the repository goes away.
    return dictionary.volumeReturned.connect([this](const juce::String& identity, const juce::String& root) {
        WriteLock writeLock(*this);
        rebaseDiscTracks(writeLock, identity, root);
    });
}

std::vector<juce::int64> MusicRepository::readIds(const juce::String& sql)
{
    // Takes column 0 of each row, so it serves single counts and sums as well as id lists.
    std::vector<juce::int64> ids;
    ScopedTransaction transaction(*database);
    database->exec(transaction, sql, collectNumber, &ids);
    return ids;
}

juce::StringArray MusicRepository::readTexts(const juce::String& sql)
{
    juce::StringArray texts;
    ScopedTransaction transaction(*database);
    database->exec(transaction, sql, collectText, &texts);
    return texts;
}
