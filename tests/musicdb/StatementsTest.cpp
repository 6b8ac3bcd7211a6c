/*
 * Checks the statements that insert, update, delete, count and look up tracks, mixes, cases and
 * external id mappings. Records are written through the database object and then read back either
 * by its getters or by tool(), which shows the stored values before conversion. Calls that take a
 * ScopedTransaction are grouped in a block and committed before the result is checked; the other
 * calls stand alone.
 */
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/MusicDbFixture.h"
#include "tests/musicdb/support/SqliteTool.h"

namespace
{
class StatementsTest : public MusicDbFixture
{
protected:
    // Shows the row as stored, which matters where the getters convert, as with negative numbers.
    // It can also write rows directly.
    std::string tool(const std::string& sql) { return sqliteToolQuery(databaseFile(), sql); }

    juce::int64 addMix(const juce::String& name)
    {
        tl::MixMd mix;
        mix.name = name;
        // Larger than 32 bits, so a narrowing anywhere on the way to the column and back would
        // show.
        mix.date_created = 1234567890123;
        mix.year = 2010;
        mix.creator_id = "origin";
        return database->insertMix(mix);
    }

    // The transaction covers this one row and must be committed here, since callers check the
    // result right after.
    void placeInMix(juce::int64 mixId, juce::int64 trackId, juce::int64 index, juce::int64 cue = 0)
    {
        ScopedTransaction transaction(*database);
        database->insertMixTrack(transaction, mixId, trackId, index, cue);
        transaction.commit();
    }
};
} // namespace

TEST_F(StatementsTest, TrackRecordRoundTripsThroughItsRow)
{
    auto track = makeTrack("Round Trip", "Artist");
    track.comments = juce::String::fromUTF8("Ünïcode ✓");
    track.discid = "volume-1";
    track.key = "Am";
    track.bpm = 128.7f;
    track.is_part_of_c = true;
    track.structured_ct = "<content/>";
    // Negative values test the unsigned storage: -1 in 32 bits becomes 4294967295 in the column
    // and must come back as -1.
    track.track_number = -1;
    track.date_modified = -5;
    const auto id = addTrack(track);

    tl::TrackMd read;
    // The last argument leaves the content out, so structured_ct stays empty until
    // loadTrackContent fills the same record.
    ASSERT_TRUE(database->getTrack(id, read, false));
    EXPECT_EQ(read.title, "Round Trip");
    EXPECT_EQ(read.comments, track.comments);
    EXPECT_EQ(read.discid, "volume-1");
    EXPECT_EQ(read.key, "Am");
    EXPECT_FLOAT_EQ(read.bpm, 128.7f);
    EXPECT_TRUE(read.is_part_of_c);
    EXPECT_EQ(read.track_number, -1) << "32-bit numbers are stored unsigned and read back signed";
    EXPECT_EQ(read.date_modified, -5);
    EXPECT_EQ(read.structured_ct, "") << "content is loaded only when asked for";
    database->loadTrackContent(id, read);
    EXPECT_EQ(read.structured_ct, "<content/>");

    // The float has to be stored as 128.7, not as its longer double value 128.69999. The tempo
    // index 120 is worked out on insert, as the record does not set it.
    EXPECT_EQ(tool("SELECT bpm, ind_bpm, track_number FROM tracks;"), "128.7|120|4294967295");
    tl::TrackMd missing;
    EXPECT_FALSE(database->getTrack(id + 1, missing, true));
}

// Insert and update treat the article differently. On insert "THE  Who" loses both blanks and
// becomes "who"; on update only one blank goes and " who" remains. The brackets in the second
// query make that blank visible.
TEST_F(StatementsTest, IndexTextsOnInsertAndOnUpdate)
{
    auto track = makeTrack("THE  Who", "The Beatles");
    track.album = "Theatre";
    const auto id = addTrack(track);
    EXPECT_EQ(tool("SELECT ind_title, ind_artist, ind_album, ind_genre FROM tracks;"), "who|beatles|theatre|house");

    track.genre = "The Blues";
    // The album is not in the mask, so its index text stays "theatre" from the insert.
    database->updateTrack(id, track,
                          trackColumnBit(TrackColumn::title) | trackColumnBit(TrackColumn::artist)
                              | trackColumnBit(TrackColumn::genre));
    EXPECT_EQ(tool("SELECT '[' || ind_title || ']', ind_artist, ind_album, ind_genre FROM tracks;"),
              "[ who]|beatles|theatre|blues");
}

// As an unsigned 64-bit number -1 is 18446744073709551615, too large for SQLite's signed integers,
// so SQLite keeps it as a REAL. Reading must turn this value back into -1 instead of converting
// the REAL as it stands.
TEST_F(StatementsTest, MinusOneStoredUnsignedReadsBackAsMinusOne)
{
    auto track = makeTrack("Cue");
    const auto id = addTrack(track);
    track.cue_point = -1;
    track.loop_in = -1;
    track.loop_out = -1;
    database->updateTrack(id, track,
                          trackColumnBit(TrackColumn::cue_point) | trackColumnBit(TrackColumn::loop_in)
                              | trackColumnBit(TrackColumn::loop_out));
    EXPECT_EQ(tool("SELECT typeof(cue_point), cue_point = 18446744073709551615 FROM tracks;"), "real|1")
        << "the stored form stays what the device reads";
    tl::TrackMd read;
    ASSERT_TRUE(database->getTrack(id, read, false));
    EXPECT_EQ(read.cue_point, -1);
    EXPECT_EQ(read.loop_in, -1);
    EXPECT_EQ(read.loop_out, -1);

    const auto mixId = addMix("Cues");
    // The cue point of a mix entry follows the same rule in its own table.
    placeInMix(mixId, id, 0, -1);
    EXPECT_EQ(database->getMixTrackCuePoint(mixId, id, 0), -1);
}

// The track is placed twice in one mix to show that deletion and relinking each reach both
// entries.
TEST_F(StatementsTest, DeletedTrackBecomesPlaceholdersThatRelinkRestores)
{
    auto track = makeTrack("Gone");
    const auto id = addTrack(track);
    const auto mixId = addMix("Set");
    placeInMix(mixId, id, 0);
    placeInMix(mixId, id, 1);
    {
        ScopedTransaction transaction(*database);
        database->storeTrackMapping(transaction, "itunes", 77, id, 1, 2);
        transaction.commit();
    }
    database->deleteTrack(id, track);
    EXPECT_EQ(database->getTrackCount(), 0);
    // A placeholder carries the negated track id and a copy of title, artist, album and playing
    // time, so the mix can still show the entry. The external mapping of the track is removed with
    // it.
    EXPECT_EQ(tool("SELECT track_id, dup_title, dup_artist, dup_album, dup_play_time_secs FROM mixtracks;"),
              "-" + std::to_string(id) + "|Gone|Artist|Album|200\n-" + std::to_string(id) + "|Gone|Artist|Album|200");
    EXPECT_EQ(tool("SELECT count(*) FROM trackmap;"), "0");

    const auto newId = addTrack(track);
    // Takes the former id as a positive number although the rows hold it negated. The copied texts
    // are cleared again once the entries point to a real track.
    database->relinkMixTrack(mixId, id, newId);
    EXPECT_EQ(tool("SELECT track_id, dup_title IS NULL FROM mixtracks;"),
              std::to_string(newId) + "|1\n" + std::to_string(newId) + "|1");
}

TEST_F(StatementsTest, CountsAndSizes)
{
    // A sum over no rows is NULL in SQL; for an empty library the result still has to be 0.
    EXPECT_EQ(database->getTotalSizeMegabytes(), 0);
    auto analysed = makeTrack("A");
    // Gives flags of 10. The second track keeps the fixture's flags and must not count as
    // analysed.
    analysed.track_flags = 2 | 8;
    addTrack(analysed);
    addTrack(makeTrack("B"));
    EXPECT_EQ(database->getTrackCount(), 2);
    EXPECT_EQ(database->getAnalysedTrackCount(), 1);
    EXPECT_EQ(database->getTotalSizeMegabytes(), 2);
}

// The apostrophe would end the SQL string early if it were not escaped. The name must match as a
// whole, so "Friday" is not found.
TEST_F(StatementsTest, MixesRoundTripAndNamesWithApostrophesAreFound)
{
    const auto mixId = addMix("Friday's Set");
    EXPECT_TRUE(database->mixNameExists("Friday's Set"));
    EXPECT_FALSE(database->mixNameExists("Friday"));
    EXPECT_EQ(database->getMixCount(), 1);

    tl::MixMd mix;
    ASSERT_TRUE(database->getMix(mixId, mix));
    EXPECT_EQ(mix.name, "Friday's Set");
    EXPECT_EQ(mix.date_created, 1234567890123);
    mix.genre = "Techno";
    mix.preview_markers = "1,2";
    {
        ScopedTransaction transaction(*database);
        database->updateMix(transaction, mixId, mix);
        // Runs after updateMix within the same transaction, and its 99 is the modification date
        // found afterwards.
        database->touchMix(transaction, mixId, 99);
        transaction.commit();
    }
    // Adds one to the play count and records the time, without the caller passing in the whole
    // record.
    database->markMixPlayed(mixId, 500);
    tl::MixMd read;
    ASSERT_TRUE(database->getMix(mixId, read));
    EXPECT_EQ(read.genre, "Techno");
    EXPECT_EQ(read.preview_markers, "1,2");
    EXPECT_EQ(read.date_modified, 99);
    EXPECT_EQ(read.times_played, 1);
    EXPECT_EQ(read.last_played, 500);
    EXPECT_FALSE(database->getMix(mixId + 1, read));

    // The image is kept as the text that was passed, with no decoding on the way in.
    const int image = database->insertMixImage("aGVsbG8=");
    EXPECT_EQ(tool("SELECT data FROM miximages;"), "aGVsbG8=");
    database->deleteMixImage(image);
    EXPECT_EQ(tool("SELECT count(*) FROM miximages;"), "0");

    const auto trackId = addTrack(makeTrack("T"));
    placeInMix(mixId, trackId, 0, 4410);
    EXPECT_EQ(database->getMixTrackCuePoint(mixId, trackId, 0), 4410);
    {
        ScopedTransaction transaction(*database);
        // An entry is named by mix, track and position together, because a track may occur more
        // than once in a mix.
        database->removeMixTrack(transaction, mixId, trackId, 0);
        transaction.commit();
    }
    EXPECT_EQ(tool("SELECT count(*) FROM mixtracks;"), "0");
}

TEST_F(StatementsTest, CasesRoundTripAndDeleteWithTheirTracks)
{
    tl::CaseMd record;
    record.name = "Crate 'A'";
    record.image_id = 3;
    const auto caseId = database->insertCase(record);
    EXPECT_TRUE(database->caseNameExists("Crate 'A'"));
    // Written directly so that deleteCase has a row to clean up. The tables declare no foreign
    // keys, so track 1 need not exist.
    tool("INSERT INTO casetracks VALUES (" + std::to_string(caseId) + ", 1);");

    record.comments = "updated";
    {
        ScopedTransaction transaction(*database);
        database->updateCase(transaction, caseId, record);
        transaction.commit();
    }
    database->markCasePlayed(caseId, 7);
    tl::CaseMd read;
    database->getCase(caseId, read);
    EXPECT_EQ(read.comments, "updated");
    EXPECT_EQ(read.image_id, 3);
    EXPECT_EQ(read.times_played, 1);
    EXPECT_EQ(database->getCaseCount(), 1);

    database->deleteCase(caseId);
    EXPECT_EQ(database->getCaseCount(), 0);
    EXPECT_EQ(tool("SELECT count(*) FROM casetracks;"), "0");
    // getCase on a missing id leaves the record as it was, so a caller reusing a record would keep
    // the old values.
    tl::CaseMd untouched;
    untouched.name = "kept";
    database->getCase(caseId, untouched);
    EXPECT_EQ(untouched.name, "kept");
}

TEST_F(StatementsTest, TrackMappingKeepsTheLatestRowPerExternalId)
{
    {
        ScopedTransaction transaction(*database);
        // Both hashes are above the signed 32-bit maximum, to show that they are stored and read
        // as unsigned numbers.
        database->storeTrackMapping(transaction, "iTunes 'lib'", 5, 10, 0xFFFFFFFFu, 1);
        database->storeTrackMapping(transaction, "iTunes 'lib'", 5, 11, 0x80000000u, 2);
        transaction.commit();
    }
    // ext_id is the primary key, so the second store for id 5 replaces the first. With one row
    // left, the plain columns next to count(*) are well defined.
    EXPECT_EQ(tool("SELECT count(*), int_id, tag_hash FROM trackmap;"), "1|11|2147483648");
    std::uint32_t tagHash = 0, locationHash = 0;
    EXPECT_EQ(database->lookupTrackMapping("iTunes 'lib'", 5, tagHash, locationHash), 11);
    EXPECT_EQ(tagHash, 0x80000000u);
    EXPECT_EQ(locationHash, 2u);
    // The id 5 exists, but under another database name, so nothing is found. The result is -1 and
    // the hash keeps the 9 set here.
    tagHash = 9;
    EXPECT_EQ(database->lookupTrackMapping("other", 5, tagHash, locationHash), -1);
    EXPECT_EQ(tagHash, 9u);
}
