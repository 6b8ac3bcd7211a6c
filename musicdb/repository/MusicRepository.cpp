/*
 * Keeps one music database behind a reader/writer lock, with a track cache that collects changes
 * and writes them to the file later. trackCache finds an entry by id and lruList orders the same
 * entries for eviction; each entry remembers its list position, so map, list and position must
 * change together under the cache lock. Changed entries reach the file through writeTrackChanges,
 * in batches from flush or singly on eviction. Counts are queried on first request and kept until
 * reset.
 */
#include "musicdb/repository/MusicRepository.h"

#include "musicdb/database/DatabaseFile.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumns.h"

#include <atomic>
#include <exception>

namespace
{
std::atomic<MusicRepository*> currentRepository{nullptr};
constexpr int upgradeTrackCacheLimit = 100;
constexpr size_t flushBatchSize = 1000;
} // namespace

MusicRepository::ReadLock::ReadLock(MusicRepository& owner) : repository(owner)
{
    repository.lock.enterRead();
}

MusicRepository::ReadLock::~ReadLock()
{
    repository.lock.exitRead();
}

MusicRepository::WriteLock::WriteLock(MusicRepository& owner) : repository(owner)
{
    repository.lock.enterWrite();
    // Set only once the lock is held: flushBatch clears the flag under the same lock, so a flag
    // set while still waiting could be wiped before this writer makes its changes.
    repository.modified = true;
}

MusicRepository::WriteLock::~WriteLock()
{
    repository.lock.exitWrite();
}

// The mask must equal 1 exactly to refuse changes: libraryFlags, 43, masked with 3 gives 3, so
// those libraries stay writable, and its bit 32 turns editor stamping on. A cache limit below 1 is
// raised to 1.
MusicRepository::MusicRepository(const juce::String& path, int flags, int cacheLimit, const juce::String& editor)
    : readOnly((flags & accessMask) == readOnlyAccess),
      database(DatabaseFile::open(path, flags)),
      trackCacheLimit(size_t(std::max(cacheLimit, 1))),
      stampsEditor((flags & stampEditor) != 0),
      editorId(editor)
{
}

MusicRepository::MusicRepository(const juce::String& path, int)
    : database(std::make_unique<MusicDatabase>(path)), trackCacheLimit(upgradeTrackCacheLimit)
{
}

MusicRepository::~MusicRepository() = default;

MusicRepository* MusicRepository::getCurrent()
{
    return currentRepository;
}

// The pointer is not owned: replacing it leaves the previous repository untouched.
void MusicRepository::setCurrent(MusicRepository* repository)
{
    currentRepository = repository;
}

void MusicRepository::setDiscIdDictionary(DiscIdDictionary& dictionary)
{
    discIds = &dictionary;
}

DiscIdDictionary& MusicRepository::discIdDictionary()
{
    return discIds != nullptr ? *discIds : DiscIdDictionary::getInstance();
}

void MusicRepository::refuseIfReadOnly() const
{
    if (readOnly)
        throw std::exception();
}

void MusicRepository::lockForRead()
{
    lock.enterRead();
}

// Marks the repository modified as WriteLock does, but nothing releases the lock automatically;
// the caller has to.
void MusicRepository::lockForWrite()
{
    lock.enterWrite();
    modified = true;
}

void MusicRepository::loadCollation(const WriteLock&, const juce::String& locale)
{
    database->loadCollation(locale);
}

void MusicRepository::flush()
{
    refuseIfReadOnly();
    if (!modified)
        return;
    // With 2500 dirty tracks the calls write 1000, 1000 and 500; a fourth finds none and ends the
    // loop.
    while (flushBatch())
        ;
}

// One transaction per batch: a commit syncs the file several times, an UPDATE inside a transaction
// costs little. Entries stay dirty until their batch is committed, so a failure rolls the batch back
// and keeps every change in the cache; readers wait at most for one batch.
bool MusicRepository::flushBatch()
{
    WriteLock writeLock(*this);
    std::lock_guard cacheGuard(cacheLock);
    const auto batch = findDirtyTracks(flushBatchSize);
    if (batch.empty())
    {
        // The WriteLock above has just set the flag, so it can be cleared only here, after a scan
        // under that same lock found nothing dirty.
        modified = false;
        return false;
    }
    ScopedTransaction transaction(*database);
    for (const auto& tag : batch)
        writeTrackChanges(transaction, *tag);
    transaction.commit();
    for (const auto& tag : batch)
        tag->markWritten();
    return true;
}

size_t MusicRepository::getCachedTrackCount()
{
    std::lock_guard cacheGuard(cacheLock);
    return trackCache.size();
}

// Scans from the least recently used end, so the entries next in line for eviction are written
// first.
std::vector<MusicRepository::TrackTagPtr> MusicRepository::findDirtyTracks(size_t most)
{
    std::vector<TrackTagPtr> dirty;
    for (auto tag = lruList.begin(); tag != lruList.end() && dirty.size() < most; ++tag)
        if ((*tag)->isDirty())
            dirty.push_back(*tag);
    return dirty;
}

// Gives the cached or freshly loaded entry, or null when the track is not cached and loadIfMissing
// is false. When the database has no such row, the result is a tag that was never added to the
// cache, not null. The caller must hold the cache lock.
MusicRepository::TrackTagPtr MusicRepository::findOrLoadTrack(juce::int64 trackId, bool withContent, bool loadIfMissing)
{
    if (const auto cached = trackCache.find(trackId); cached != trackCache.end())
    {
        const TrackTagPtr tag = cached->second;
        // An entry loaded without content gets it on the first request that needs it, in the same
        // record object, so holders of that record see it too.
        if (withContent && (tag->flags & tl::TrackMdTag::contentLoaded) == 0)
        {
            database->loadTrackContent(trackId, *tag->record);
            tag->flags |= tl::TrackMdTag::contentLoaded;
        }
        // Moves the entry to the recently used end. Erasing invalidates the stored iterator, so
        // the new one has to be saved.
        lruList.erase(tag->lruPosition);
        tag->lruPosition = lruList.insert(lruList.end(), tag);
        return tag;
    }
    if (!loadIfMissing)
        return nullptr;

    auto tag = std::make_shared<tl::TrackMdTag>();
    tag->record = std::make_shared<tl::TrackMd>();
    if (!database->getTrack(trackId, *tag->record, withContent))
        return tag;
    tag->trackId = trackId;
    tag->flags = withContent ? tl::TrackMdTag::contentLoaded : 0;
    addToTrackCache(tag);
    return tag;
}

void MusicRepository::addToTrackCache(const TrackTagPtr& tag)
{
    // A second entry for one id would split a track's changes over two records, so a duplicate is
    // refused before the list is touched.
    if (!trackCache.emplace(tag->trackId, tag).second)
        throw std::exception();
    tag->lruPosition = lruList.insert(lruList.end(), tag);
    // The new entry is last in line but can be evicted as well, for example with a limit of 1; the
    // caller's shared pointer keeps the tag alive.
    evictTracks();
}

// Keeps the cache below its limit. A dirty entry is written back on eviction only when this thread
// holds the write lock: under a read lock other readers share the connection's transaction, and
// the last of them rolls it back. Dirty entries passed over wait for a writer or for flush.
void MusicRepository::evictTracks()
{
    const bool mayWrite = lock.isWriteLockedByThisThread();
    auto position = lruList.begin();
    // Because the test is >=, a limit of 100 leaves 99 entries: adding the 100th already evicts
    // one. If the remaining entries are all dirty and may not be written, the loop ends with the
    // cache over its limit.
    while (lruList.size() >= trackCacheLimit && position != lruList.end())
    {
        // This copy keeps the tag alive after the list drops it, as its trackId is still needed to
        // erase the map entry.
        const TrackTagPtr tag = *position;
        if (tag->isDirty())
        {
            if (!mayWrite)
            {
                ++position;
                continue;
            }
            // Written before it is removed: if the write throws, the entry is still cached and
            // dirty.
            writeBackTrack(*tag);
        }
        position = lruList.erase(position);
        trackCache.erase(tag->trackId);
    }
}

void MusicRepository::writeBackTrack(tl::TrackMdTag& tag)
{
    if (!tag.isDirty())
        return;
    ScopedTransaction transaction(*database);
    writeTrackChanges(transaction, tag);
    transaction.commit();
    tag.markWritten();
}

void MusicRepository::writeTrackChanges(ScopedTransaction& transaction, const tl::TrackMdTag& tag)
{
    database->updateTrack(tag.trackId, *tag.record, tag.changedColumns);
    // A case's play time depends on its tracks, so a changed track length updates the cases
    // holding the track, in the same transaction as the row itself. DISTINCT lists a case once
    // even if it holds the track several times.
    if ((tag.changedColumns & trackColumnBit(TrackColumn::play_time_secs)) != 0)
        recomputeCasePlayTimes(transaction,
                               readIds("SELECT DISTINCT case_id FROM casetracks WHERE track_id = "
                                       + juce::String(tag.trackId) + ";"),
                               0);
}

juce::int64 MusicRepository::cachedCount(std::optional<juce::int64>& count, juce::int64 (MusicDatabase::*statement)())
{
    // Its statement must not join a writer's transaction: its rollback would undo the writer's work.
    ReadLock readLock(*this);
    std::lock_guard cacheGuard(cacheLock);
    // The count is a reference to the member, so the result is remembered for later calls. If the
    // statement throws, the member stays empty and the next call tries again.
    if (!count)
        count = ((*database).*statement)();
    return *count;
}

juce::int64 MusicRepository::getTrackCount()
{
    return cachedCount(trackCount, &MusicDatabase::getTrackCount);
}

juce::int64 MusicRepository::getAnalysedTrackCount()
{
    return cachedCount(analysedTrackCount, &MusicDatabase::getAnalysedTrackCount);
}

juce::int64 MusicRepository::getMixCount()
{
    return cachedCount(mixCount, &MusicDatabase::getMixCount);
}

juce::int64 MusicRepository::getCaseCount()
{
    return cachedCount(caseCount, &MusicDatabase::getCaseCount);
}

juce::int64 MusicRepository::getTotalSizeMegabytes()
{
    return cachedCount(totalSizeMegabytes, &MusicDatabase::getTotalSizeMegabytes);
}

// Resets the three figures that depend on tracks and leaves mixCount and caseCount alone; the next
// getter call runs its statement again.
void MusicRepository::invalidateTrackCounts()
{
    std::lock_guard cacheGuard(cacheLock);
    trackCount.reset();
    totalSizeMegabytes.reset();
    analysedTrackCount.reset();
}
