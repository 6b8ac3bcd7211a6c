/*
 * Runs the whole upgrade on libraries of different versions and checks the result from outside.
 * Most tests call makeLibrary, then upgrade, and then query the file with the SQLite tool, look at
 * the progress calls in sink or read the analysis files. The later tests cover the ways a run can
 * end early: a current file, an unknown version, a missing file and a step that fails.
 */
#include "foundation/files/CacheFiles.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"
#include "tests/musicdb/upgrade/support/StatementTrace.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ToolRunner.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace
{
// Includes miximages and trackmap, which a 666 library lacks and the upgrade has to create.
const char* const tableNames[] = {"tracks", "mixes", "mixtracks", "cases", "casetracks", "miximages", "trackmap"};

std::string columnNames(const std::string& file, const char* table)
{
    return sqliteToolQuery(file, std::string("SELECT group_concat(name) FROM pragma_table_info('") + table + "');");
}

} // namespace

class UpgradeRunTest : public OldLibraryFixture
{
};

// The titles count steps and not file versions: 666 to 677 makes eleven steps, from "1 to 2" up to
// "11 to 12".
TEST_F(UpgradeRunTest, EveryStepReportsItsTitleFromInitializingToFinalizing)
{
    makeLibrary(666);
    upgrade();

    std::vector<juce::String> titles;
    // Repeated calls with the same title are folded into one entry. A step whose calls were split
    // by another step would appear twice and break the count of 11.
    for (const auto& call : sink.calls)
        if (titles.empty() || titles.back() != call.title)
            titles.push_back(call.title);
    ASSERT_EQ(titles.size(), 11u);
    for (int step = 1; step <= 11; ++step)
    {
        const auto title = "Convert from version " + juce::String(step) + " to version " + juce::String(step + 1);
        EXPECT_EQ(titles[size_t(step - 1)], title);
        const auto first = std::find_if(sink.calls.begin(), sink.calls.end(), [&](auto& c) { return c.title == title; });
        // Searching from the back finds the last call of the step, which must be 1 of 1.
        const auto last = std::find_if(sink.calls.rbegin(), sink.calls.rend(), [&](auto& c) { return c.title == title; });
        EXPECT_EQ(*first, (ProgressCall{0, 1, title, "Initializing"}));
        EXPECT_EQ(*last, (ProgressCall{1, 1, title, "Finalizing"}));
    }
    EXPECT_EQ(tool("PRAGMA user_version;"), "677");
    EXPECT_EQ(tool("PRAGMA integrity_check;"), "ok");
}

TEST_F(UpgradeRunTest, UpgradedTablesHaveTheColumnsOfANewFileInOrder)
{
    makeLibrary(666);
    upgrade();

    // A file created at the current schema serves as the model, so this test follows the schema
    // without a column list of its own.
    const auto fresh = folder.getChildFile("fresh/music.db").getFullPathName();
    DatabaseFile::open(fresh, MusicDatabase::openForWriting | MusicDatabase::openCreate);
    for (const char* table : tableNames)
        EXPECT_EQ(columnNames(databaseFile.getFullPathName().toStdString(), table), columnNames(fresh.toStdString(), table))
            << table;
}

TEST_F(UpgradeRunTest, IndexColumnsHoldLowerCaseTextsWithoutTheAndTempoInTens)
{
    makeLibrary(666);
    upgrade();

    // Only a separate leading word is dropped: "theatre" and "theory" keep their first three
    // letters.
    EXPECT_EQ(tool("SELECT ind_title, ind_artist, ind_album, ind_genre, ind_bpm FROM tracks ORDER BY track_id;"),
              "wall|beatles|theory|rock|120\n"
              "theatre|artist|album|house|90\n"
              "plain|artist|album|pop|140");
}

TEST_F(UpgradeRunTest, StructuredContentsMoveIntoTheAnalysisFilesOfTheirAudioFiles)
{
    makeLibrary(666);
    upgrade();

    EXPECT_EQ(tool("SELECT count(*) FROM tracks WHERE structured_ct <> '';"), "0");
    for (const auto& track : tracks())
    {
        if (juce::String(track.content).isEmpty())
            continue;
        const juce::File stored(getCacheFilePath(0, locationOf(track, false), 0));
        // The range runs one past the text, so the expected bytes include the closing zero that is
        // stored with each content.
        std::vector<std::uint8_t> expected(track.content, track.content + std::strlen(track.content) + 1);
        EXPECT_EQ(fileBytes(stored), expected) << track.title;
    }
}

TEST_F(UpgradeRunTest, ItemStepsReportEachItemBetweenTheirFirstAndLastCall)
{
    makeLibrary(666);
    upgrade();

    const auto callsOf = [&](const juce::String& title) {
        std::vector<ProgressCall> calls;
        std::copy_if(sink.calls.begin(), sink.calls.end(), std::back_inserter(calls),
                     [&](auto& call) { return call.title == title; });
        return calls;
    };
    // An item is reported before it is handled, with the number of items already passed. Three
    // tracks therefore give 0 and 1 of 3 but no 2 of 3, because the one without content is skipped
    // while still counting in the total.
    const juce::String contents = "Convert from version 1 to version 2", mixes = "Convert from version 3 to version 4";
    // The third track has no content.
    EXPECT_EQ(callsOf(contents), (std::vector<ProgressCall>{{0, 1, contents, "Initializing"},
                                                            {0, 3, contents, "Converting tracks"},
                                                            {1, 3, contents, "Converting tracks"},
                                                            {1, 1, contents, "Finalizing"}}));
    EXPECT_EQ(callsOf(mixes), (std::vector<ProgressCall>{{0, 1, mixes, "Initializing"},
                                                         {0, 2, mixes, "Initializing"},
                                                         {0, 2, mixes, "Processing"},
                                                         {1, 2, mixes, "Processing"},
                                                         {1, 1, mixes, "Finalizing"}}));
}

// Stands for an SQLite build that reads double-quoted words as names only.
int refuseDoubleQuotedTexts(sqlite3* connection, const char**, const void*)
{
    // With this option off, "the" in double quotes is taken for a column name in queries and
    // updates, and the statement fails. Returning SQLITE_OK lets the connection open normally.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    return SQLITE_OK;
}

// Starts at 667 because the next step adds and fills the ind_ columns. The upgrade can only
// succeed if it allows double-quoted texts on its own connection, whatever the default is.
TEST_F(UpgradeRunTest, TheUpgradeConnectionReadsTheDoubleQuotedTheAsText)
{
    makeLibrary(667);
    const auto extension = reinterpret_cast<void (*)()>(&refuseDoubleQuotedTexts);
    // SQLite calls the registered function for each connection opened from now on, so it must be
    // registered before the upgrade opens the file. It is taken out again afterwards because the
    // list is shared by the whole process.
    sqlite3_auto_extension(extension);
    upgrade();
    sqlite3_cancel_auto_extension(extension);

    EXPECT_EQ(tool("SELECT ind_title FROM tracks WHERE track_id = 1;"), "wall");
}

TEST_F(UpgradeRunTest, MixDatesBecomeMillisecondsAndMixesKeepTheirRows)
{
    makeLibrary(666);
    upgrade();

    EXPECT_EQ(tool("SELECT mix_id, name, date_created, times_played FROM mixes ORDER BY mix_id;"),
              "1|Mix One|1205332200000|3\n"
              "2|Mix 'Two'|0|0");
    // The rows of mixtracks that were there before get -1 in both new columns.
    EXPECT_EQ(tool("SELECT count(*) FROM mixtracks WHERE track_index = -1 AND cue_point = -1;"), "3");
}

TEST_F(UpgradeRunTest, CasePlayTimesAreTheSumOfTheirTracks)
{
    makeLibrary(666);
    upgrade();

    // The second case must give 0. A NULL sum would be printed as an empty field.
    EXPECT_EQ(tool("SELECT case_id, play_time_secs FROM cases ORDER BY case_id;"), "1|300\n2|0");
}

TEST_F(UpgradeRunTest, ComputerLibraryAnalysesAgainFailedAndOtherRateTracks)
{
    // flags 3 at 44100 and 18 at 48000 keep only the tag flag 16; 0 at 44100 stays.
    for (const bool isDevice : {false, true})
    {
        makeLibrary(675, isDevice);
        upgrade(isDevice);
        // In bits, 3 is 2 + 1 and loses everything, while 18 is 16 + 2 and keeps 16. A device
        // library keeps all its flags.
        EXPECT_EQ(tool("SELECT track_flags FROM tracks ORDER BY track_id;"), isDevice ? "3\n18\n0" : "0\n16\n0");
        databaseFile.deleteFile();
    }
}

TEST_F(UpgradeRunTest, CurrentFileRunsNoStepButCommitsAndCompacts)
{
    makeLibrary(677);
    // Made before the upgrade, so that it is in place when the upgrade opens its own connection.
    StatementTrace trace;
    upgrade();

    EXPECT_TRUE(sink.calls.empty());
    const auto statements = trace.statements();
    const auto commit = std::find(statements.begin(), statements.end(), "COMMIT TRANSACTION;");
    ASSERT_NE(commit, statements.end());
    // The search starts at the commit because order matters: SQLite refuses VACUUM inside an open
    // transaction.
    EXPECT_NE(std::find(commit, statements.end(), "VACUUM;"), statements.end());
}

TEST_F(UpgradeRunTest, FilesOfUnknownVersionsThrowAndKeepTheirBytes)
{
    makeLibrary(676);
    // Only the version number is changed, to one below the oldest known version and later to one
    // above the newest. Each hash is taken after that write, so it covers just what the upgrade
    // does.
    executeOnFile(databaseFile, {"PRAGMA user_version(665);"});
    auto before = sha256sumOf(databaseFile.getFullPathName().toStdString());
    EXPECT_THROW(upgrade(), tl::DbTooOldException);
    EXPECT_EQ(sha256sumOf(databaseFile.getFullPathName().toStdString()), before);

    executeOnFile(databaseFile, {"PRAGMA user_version(678);"});
    before = sha256sumOf(databaseFile.getFullPathName().toStdString());
    EXPECT_THROW(upgrade(), tl::DbTooNewException);
    EXPECT_EQ(sha256sumOf(databaseFile.getFullPathName().toStdString()), before);
    EXPECT_TRUE(sink.calls.empty());
}

// No library is made here. The upgrade must return without throwing and must not create an empty
// file by opening it.
TEST_F(UpgradeRunTest, MissingFileIsLeftMissing)
{
    upgrade();
    EXPECT_FALSE(databaseFile.exists());
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(UpgradeRunTest, FailingLaterStepLeavesTheOldTablesButKeepsTheContentFiles)
{
    // Step 7 -> 8 adds track_index, which this file already has.
    makeLibrary(666, false, {"ALTER TABLE mixtracks ADD COLUMN track_index INTEGER;"});
    const auto before = tool("SELECT * FROM tracks; SELECT mix_id, name, date_created FROM mixes;");

    // Step 7 to 8 is file version 672 to 673, so several steps have already changed tables when it
    // fails. They share one transaction and are all undone, version number included.
    EXPECT_THROW(upgrade(), std::exception);

    EXPECT_EQ(tool("PRAGMA user_version;"), "666");
    EXPECT_EQ(tool("SELECT * FROM tracks; SELECT mix_id, name, date_created FROM mixes;"), before);
    // Files are not part of the database transaction, so what the first step wrote stays on disk.
    // The same content is then also back in the tracks table.
    EXPECT_TRUE(juce::File(getCacheFilePath(0, locationOf(tracks().front(), false), 0)).existsAsFile());
}
