/*
 * Checks track operations from two sides: the repository's own getters, which may answer from
 * memory, and the sqlite3 tool, which sees only the file. Updates can wait in memory, so a test
 * flushes before it asks the tool about updated tracks; deletes and relinks show in the file
 * without a flush. An update takes a whole record plus a column mask, and the mask decides which
 * of the record's fields count.
 */
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/RepositoryFixture.h"

namespace
{
using RepositoryTracksTest = RepositoryFixture;

// Combines column codes into the mask updateTrack takes, one bit for each code; a repeated code
// changes nothing.
std::uint64_t bits(std::initializer_list<int> codes)
{
    std::uint64_t mask = 0;
    for (const int code : codes)
        mask |= trackColumnBit(code);
    return mask;
}
} // namespace

TEST_F(RepositoryTracksTest, CountsAreKeptUntilAChangeInvalidatesThem)
{
    const auto ids = addTracks(3);
    // These first calls make the counts valid, which the stale answers below depend on. Three
    // tracks of 1048576 bytes make 3 megabytes.
    EXPECT_EQ(repository->getTrackCount(), 3);
    EXPECT_EQ(repository->getTotalSizeMegabytes(), 3);
    EXPECT_EQ(repository->getAnalysedTrackCount(), 0);

    // Changed behind the repository's back: a valid count does not see it.
    {
        ScopedTransaction transaction(*repository);
        repository->getDatabase().exec(transaction, "UPDATE tracks SET track_flags = 2, file_size = 0;");
        transaction.commit();
    }
    MusicRepository::WriteLock lock(*repository);
    auto changed = makeTrack("Other");
    // Only the title bit is set, so neither the analysed count nor the total size is computed
    // again, and both still give the values from before the direct UPDATE.
    repository->updateTrack(lock, ids[0], changed, bits({TrackColumn::title}), true);
    EXPECT_EQ(repository->getAnalysedTrackCount(), 0);
    EXPECT_EQ(repository->getTotalSizeMegabytes(), 3);

    changed.track_flags = 2;
    repository->updateTrack(lock, ids[0], changed, bits({TrackColumn::track_flags}), true);
    // The recount reads all rows, so it gives 3 and not 1: the direct UPDATE had set the flag on
    // the other two tracks as well.
    EXPECT_EQ(repository->getAnalysedTrackCount(), 3);
    changed.file_size = 0;
    repository->updateTrack(lock, ids[0], changed, bits({TrackColumn::file_size}), true);
    EXPECT_EQ(repository->getTotalSizeMegabytes(), 0);

    repository->deleteTrack(lock, ids[1]);
    EXPECT_EQ(repository->getTrackCount(), 2);
    addTracks(1);
    EXPECT_EQ(repository->getTrackCount(), 3);
}

TEST_F(RepositoryTracksTest, UpdateStampsTheEditorAndTimeUnlessTheCallerGivesTheTime)
{
    const auto ids = addTracks(2);
    repository->flush();
    {
        MusicRepository::WriteLock lock(*repository);
        auto changed = makeTrack("New Title");
        // Both updates pass this record, but only the second has the date_modified bit. The first
        // therefore ignores the 42 and stores the current time.
        changed.date_modified = 42;
        repository->updateTrack(lock, ids[0], changed, bits({TrackColumn::title}), true);
        repository->updateTrack(lock, ids[1], changed, bits({TrackColumn::title, TrackColumn::date_modified}), true);
    }
    repository->flush();
    // Milliseconds, with a minute of slack: the stamp was taken shortly before this line, so it
    // has to be later than this value. A stored 42 would fail.
    const auto before = juce::Time::currentTimeMillis() - 60000;
    EXPECT_GT(std::stoll(tool("SELECT date_modified FROM tracks WHERE track_id = " + std::to_string(ids[0]) + ";")), before);
    // A time given by the caller does not suppress the editor's name, which is stamped all the
    // same.
    EXPECT_EQ(tool("SELECT date_modified, modified_by_ed, title FROM tracks WHERE track_id = " + std::to_string(ids[1]) + ";"),
              "42|TestEditor|New Title");
}

TEST_F(RepositoryTracksTest, UpdatesAndDeletesOfMissingTracksThrow)
{
    // The library is new and empty, so no track has id 99. Both calls must throw rather than pass
    // as changes to zero rows.
    MusicRepository::WriteLock lock(*repository);
    EXPECT_THROW(repository->updateTrack(lock, 99, makeTrack("x"), bits({TrackColumn::title}), true), std::exception);
    EXPECT_THROW(repository->deleteTrack(lock, 99), std::exception);
}

TEST_F(RepositoryTracksTest, AReadOnlyRepositoryRefusesChangesButAnswersQueries)
{
    const auto ids = addTracks(2);
    const auto mixId = addMix("Mix");
    // The rows had to be added through the writable repository; it is closed before the same file
    // is opened for reading only.
    repository.reset();
    MusicRepository readOnly(path, MusicRepository::readOnlyAccess, 2000, "TestEditor");

    // Beginning a transaction is allowed on a read-only repository; it is the changes made within
    // it that throw.
    ScopedTransaction transaction(readOnly);
    EXPECT_THROW(readOnly.insertTrack(transaction, makeTrack("x")), std::exception);
    // flush throws even though nothing has been changed, so callers must not use it as a harmless
    // no-op here.
    EXPECT_THROW(readOnly.flush(), std::exception);
    EXPECT_THROW(readOnly.insertMix({}), std::exception);
    EXPECT_THROW(readOnly.insertCase({}), std::exception);
    {
        MusicRepository::WriteLock lock(readOnly);
        EXPECT_THROW(readOnly.updateTrack(lock, ids[0], makeTrack("x"), bits({TrackColumn::title}), true), std::exception);
        EXPECT_THROW(readOnly.deleteTrack(lock, ids[0]), std::exception);
        EXPECT_THROW(readOnly.removeAllTracks(lock), std::exception);
        EXPECT_THROW(readOnly.createMixContentBlob(lock, transaction, mixId, 10), std::exception);
        EXPECT_THROW(readOnly.deleteMix(lock, mixId), std::exception);
    }
    EXPECT_EQ(readOnly.queryTrackIds({}).size(), 2u);
    MusicRepository::ReadLock lock(readOnly);
    EXPECT_EQ(readOnly.getTrack(lock, ids[1], false)->title, "Track 2");
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "2");
}

TEST_F(RepositoryTracksTest, DeletedTracksLeavePlaceholdersInMixesThatRelinkRestores)
{
    const auto ids = addTracks(2);
    const auto firstMix = addMix("First"), secondMix = addMix("Second");
    {
        MusicRepository::WriteLock lock(*repository);
        ScopedTransaction transaction(*repository);
        // The first mix gets the same track twice, so that both the delete and the relink have to
        // handle more than one row per mix.
        repository->insertMixTrack(lock, transaction, firstMix, ids[0], 0, 0);
        repository->insertMixTrack(lock, transaction, firstMix, ids[0], 1, 0);
        repository->insertMixTrack(lock, transaction, secondMix, ids[0], 0, 0);
        repository->addTracksToCase(lock, transaction, addCase("Case"), {ids[0]});
        transaction.commit();
        repository->deleteTrack(lock, ids[0]);
    }
    const std::string id = std::to_string(ids[0]);
    // A placeholder holds the negated track id and a copy of the title, artist, album and play
    // time. With mix 1 and track 1 a row reads "1|-1|Track 1|Artist|Album|200". The case entry has
    // no placeholder and is simply gone.
    EXPECT_EQ(tool("SELECT mix_id, track_id, dup_title, dup_artist, dup_album, dup_play_time_secs FROM mixtracks ORDER BY oid;"),
              std::to_string(firstMix) + "|-" + id + "|Track 1|Artist|Album|200\n" + std::to_string(firstMix) + "|-" + id
                  + "|Track 1|Artist|Album|200\n" + std::to_string(secondMix) + "|-" + id + "|Track 1|Artist|Album|200");
    EXPECT_EQ(tool("SELECT COUNT(*) FROM casetracks;"), "0");

    MusicRepository::WriteLock lock(*repository);
    // Without a filter the placeholders are listed. With a genre filter they drop out, although
    // the deleted track was a House track, because the placeholder rows checked above keep no
    // genre.
    EXPECT_EQ(repository->getMixTracks(lock, firstMix, nullptr).size(), 2u);
    TrackFilter anyGenre;
    anyGenre.genres.add("House");
    EXPECT_TRUE(repository->getMixTracks(lock, firstMix, &anyGenre).empty());

    // The old track is named by its original positive id, not by the negated one in the rows. One
    // call relinks both rows of this mix and clears the copied title, and the genre filter finds
    // them again through the new track.
    repository->relinkMixTrack(lock, firstMix, ids[0], ids[1]);
    EXPECT_EQ(tool("SELECT track_id, dup_title IS NULL FROM mixtracks WHERE mix_id = " + std::to_string(firstMix) + ";"),
              std::to_string(ids[1]) + "|1\n" + std::to_string(ids[1]) + "|1");
    EXPECT_EQ(repository->getMixTracks(lock, firstMix, &anyGenre).size(), 2u);
}

TEST_F(RepositoryTracksTest, RemovingAllTracksKeepsMixesAndCases)
{
    const auto ids = addTracks(2);
    const auto mixId = addMix("Mix");
    const auto caseId = addCase("Case");
    MusicRepository::WriteLock lock(*repository);
    {
        ScopedTransaction transaction(*repository);
        repository->insertMixTrack(lock, transaction, mixId, ids[1], 0, 0);
        repository->addTracksToCase(lock, transaction, caseId, ids);
        transaction.commit();
    }
    repository->removeAllTracks(lock);
    // Removing everything leaves the same kind of placeholder as a single delete: for track 2 the
    // row is "-2|Track 2". The case itself stays, but empty.
    EXPECT_EQ(tool("SELECT track_id, dup_title FROM mixtracks;"), "-" + std::to_string(ids[1]) + "|Track 2");
    EXPECT_EQ(tool("SELECT (SELECT COUNT(*) FROM tracks), (SELECT COUNT(*) FROM casetracks), (SELECT COUNT(*) FROM cases);"),
              "0|0|1");
    EXPECT_EQ(repository->getTrackCount(), 0);
}

TEST_F(RepositoryTracksTest, BulkLoadFillsEveryRequestedRecord)
{
    const auto ids = addTracks(5);
    std::map<juce::int64, std::shared_ptr<tl::TrackMd>> tracks;
    // Indexing alone creates the entry with a null pointer; the keys are the request and
    // loadTracks fills in the values.
    for (const auto id : ids)
        tracks[id];
    MusicRepository::ReadLock lock(*repository);
    // Puts one record into the cache first, so the bulk load meets both cached and uncached
    // tracks.
    repository->getTrack(lock, ids[2], false);
    repository->loadTracks(lock, tracks);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(tracks[ids[i]]->title, "Track " + juce::String(int(i) + 1));
    EXPECT_EQ(tracks[ids[2]], repository->getTrack(lock, ids[2], false)); // the cached record itself
}

TEST_F(RepositoryTracksTest, SizeOfEveryTrackSumsWithoutAnIdList)
{
    const auto ids = addTracks(3);
    MusicRepository::ReadLock lock(*repository);
    EXPECT_EQ(repository->getTracksFileSize(lock, ids), 3 * 1048576);
    EXPECT_EQ(repository->getTracksFileSize(lock, {ids[0]}), 1048576);
    // An empty list means no tracks and gives 0, not the size of the whole library.
    EXPECT_EQ(repository->getTracksFileSize(lock, {}), 0);
}

TEST_F(RepositoryTracksTest, LookupsByGlobalIdAndLocationAndUsage)
{
    auto track = makeTrack("Quoted");
    // The apostrophe would end an SQL string literal early if the lookup did not quote or bind the
    // value.
    track.global_id = "it's";
    track.discid = "/media/usb";
    const auto id = addTrack(track);
    addTracks(1);
    MusicRepository::ReadLock lock(*repository);
    EXPECT_EQ(repository->findTrackIdsByGlobalId(lock, "it's"), std::vector<juce::int64>{id});
    EXPECT_EQ(repository->findTrackId(lock, "/media/usb", track.location), id);
    // Disc id and location must both match; a known location on another disc gives -1.
    EXPECT_EQ(repository->findTrackId(lock, "/media/other", track.location), -1);
    EXPECT_EQ(repository->getUnanalysedTrackIds(lock).size(), 2u);
    EXPECT_FALSE(repository->isAnyTrackUsed({id}));
    EXPECT_FALSE(repository->isAnyTrackUsed({}));
}
