/*
 * Checks that changes held in memory reach the database file as a whole or not at all, and stay
 * pending after a failure. Tests rename tracks through the repository, call flush, and compare the
 * file's content, read by a separate tool, with the repository's modified state.
 */
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/RepositoryFixture.h"

namespace
{
class FlushTest : public RepositoryFixture
{
protected:
    // Changes titles in memory without a transaction, numbering them from 1 in the order of the
    // ids; flush has to write them.
    void rename(const std::vector<juce::int64>& trackIds, const juce::String& prefix)
    {
        MusicRepository::WriteLock lock(*repository);
        for (size_t i = 0; i < trackIds.size(); ++i)
            repository->updateTrack(lock, trackIds[i], makeTrack(prefix + juce::String(i + 1)),
                                    trackColumnBit(TrackColumn::title), true);
    }
};
} // namespace

TEST_F(FlushTest, AFailureInABatchLeavesTheFileAsItWasAndEveryChangeDirtyForTheNextFlush)
{
    const auto ids = addTracks(3);
    rename(ids, "New ");
    // Refusing the middle of three rows shows that the others are not kept in the file either.
    tool("CREATE TRIGGER refuse BEFORE UPDATE ON tracks WHEN NEW.title = 'New 2' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    EXPECT_THROW(repository->flush(), std::exception);
    EXPECT_EQ(tool("SELECT title FROM tracks ORDER BY track_id;"), "Track 1\nTrack 2\nTrack 3");
    EXPECT_TRUE(repository->isModified());

    tool("DROP TRIGGER refuse;");
    repository->flush();
    EXPECT_EQ(tool("SELECT title FROM tracks ORDER BY track_id;"), "New 1\nNew 2\nNew 3");
    EXPECT_FALSE(repository->isModified());
}

TEST_F(FlushTest, ChangesBeyondOneBatchAllReachTheFileWhichKeepsItsRollbackJournal)
{
    rename(addTracks(1500), "New ");
    repository->flush();
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks WHERE title LIKE 'New %';"), "1500");
    EXPECT_EQ(tool("PRAGMA journal_mode;"), "delete");
    EXPECT_FALSE(juce::File(path + "-wal").exists());
}
