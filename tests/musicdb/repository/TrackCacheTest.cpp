/*
 * Pins down when a changed track leaves the cache for the file. The tests rename the first track,
 * which makes it dirty, fill the cache to its bound and read one track more, under a read or a
 * write lock. The sqlite3 tool then shows whether the new title has reached the file, while the
 * repository would answer from its cache. Renaming has to come before filling, because that makes
 * the dirty track the least recently used one.
 */
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <future>
#include <thread>

namespace
{
constexpr std::uint64_t titleBit = trackColumnBit(TrackColumn::title);

class TrackCacheTest : public RepositoryFixture
{
protected:
    TrackCacheTest() { ids = addTracks(2000); }

    void renameFirstTrack()
    {
        MusicRepository::WriteLock lock(*repository);
        auto changed = makeTrack("Renamed");
        repository->updateTrack(lock, ids[0], changed, titleBit, true);
    }

    // Reads tracks 2 to 1999: with the first one the cache holds 1999 entries, its most.
    void fillCache()
    {
        MusicRepository::ReadLock lock(*repository);
        for (size_t i = 1; i < 1999; ++i)
            repository->getTrack(lock, ids[i], false);
    }

    std::string storedTitle(juce::int64 id) const
    {
        return tool("SELECT title FROM tracks WHERE track_id = " + std::to_string(id) + ";");
    }

    std::vector<juce::int64> ids;
};
} // namespace

TEST_F(TrackCacheTest, UpdatesWaitForWriteBackAndTheTwoThousandthReadEvictsTheDirtyLeastRecentlyUsedTrack)
{
    renameFirstTrack();
    fillCache();
    EXPECT_EQ(storedTitle(ids[0]), "Track 1");

    MusicRepository::WriteLock lock(*repository);
    // The cache is full, so this read evicts the first track. Under a write lock the eviction also
    // writes the track back, without a flush.
    repository->getTrack(lock, ids[1999], false);
    EXPECT_EQ(storedTitle(ids[0]), "Renamed");
}

TEST_F(TrackCacheTest, ReadingACachedTrackKeepsItFromBeingEvictedNext)
{
    renameFirstTrack();
    fillCache();
    MusicRepository::WriteLock lock(*repository);
    // This hit makes the first track the most recently used, so the next read evicts the second
    // one, which is clean and needs no write.
    repository->getTrack(lock, ids[0], false);
    repository->getTrack(lock, ids[1999], false);
    EXPECT_EQ(storedTitle(ids[0]), "Track 1");
    EXPECT_EQ(repository->getTrack(lock, ids[0], false)->title, "Renamed");
}

TEST_F(TrackCacheTest, EvictionUnderAReadLockNeverWritesSoAnotherReadersRollbackCannotUndoIt)
{
    renameFirstTrack();
    fillCache();

    // Another reader holds the connection's transaction open while this one overflows the cache;
    // its guard ends last and rolls the transaction back.
    std::promise<void> opened, evicted;
    std::thread otherReader([&] {
        MusicRepository::ReadLock lock(*repository);
        // Declared after the lock, so it is destroyed first: the uncommitted transaction rolls
        // back while the read lock is still held.
        ScopedTransaction transaction(*repository);
        repository->getTrack(lock, ids[5], false);
        opened.set_value();
        evicted.get_future().wait();
    });
    // The two promises fix the order: transaction open, eviction, rollback. Without them the
    // eviction could fall outside the transaction and the test would prove nothing.
    opened.get_future().wait();
    {
        MusicRepository::ReadLock lock(*repository);
        repository->getTrack(lock, ids[1999], false);
    }
    evicted.set_value();
    otherReader.join();

    EXPECT_EQ(storedTitle(ids[0]), "Track 1");
    // The flush can only write the title if the reader's eviction left the track in the cache and
    // still marked as changed.
    repository->flush();
    EXPECT_EQ(storedTitle(ids[0]), "Renamed");
    EXPECT_FALSE(repository->isModified());
}

TEST_F(TrackCacheTest, AReaderPassesOverADirtyEvicteeAndTheNextWriterWritesItBack)
{
    renameFirstTrack();
    fillCache();
    {
        MusicRepository::ReadLock lock(*repository);
        repository->getTrack(lock, ids[1999], false);
    }
    EXPECT_EQ(storedTitle(ids[0]), "Track 1");
    MusicRepository::WriteLock lock(*repository);
    repository->getTrack(lock, ids[1], false); // the clean track the reader evicted instead
    EXPECT_EQ(storedTitle(ids[0]), "Renamed");
}

TEST_F(TrackCacheTest, DestroyingWithoutFlushLosesChangesAndFlushWritesThem)
{
    renameFirstTrack();
    repository.reset();
    EXPECT_EQ(storedTitle(ids[0]), "Track 1");

    // Opens the same file again, so the ids from the constructor remain valid.
    repository = std::make_unique<MusicRepository>(path, MusicRepository::libraryFlags, 2000, "TestEditor");
    renameFirstTrack();
    repository->flush();
    EXPECT_EQ(storedTitle(ids[0]), "Renamed");
}

TEST_F(TrackCacheTest, WhileOnlyReadersRunDirtyTracksStayAndTheCacheKeepsItsBound)
{
    const auto more = addTracks(3500);
    ids.insert(ids.end(), more.begin(), more.end());
    {
        MusicRepository::WriteLock lock(*repository);
        for (size_t i = 0; i < 500; ++i)
            repository->updateTrack(lock, ids[i], makeTrack("Renamed"), titleBit, true);
    }
    size_t largest = 0;
    {
        MusicRepository::ReadLock lock(*repository);
        // 500 dirty tracks leave room for 1499 clean ones, and 5000 reads pass through that space.
        // The clean tracks have to evict each other while the dirty ones stay.
        for (size_t i = 500; i < ids.size(); ++i)
        {
            repository->getTrack(lock, ids[i], false);
            largest = std::max(largest, repository->getCachedTrackCount());
        }
    }
    EXPECT_EQ(largest, 1999u);
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE title = 'Renamed';"), "0");
    repository->flush();
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE title = 'Renamed';"), "500");
}
