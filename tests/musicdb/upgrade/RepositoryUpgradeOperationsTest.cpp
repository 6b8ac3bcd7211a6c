/*
 * Runs single upgrade operations of MusicRepository on old libraries, apart from the full upgrade
 * run. Each test builds a library of a chosen version, passes one operation to onUpgradeRepository
 * and then reads the committed file through the SQLite tool. Guards, statement order and kept rows
 * can so be checked one at a time.
 */
#include "musicdb/repository/MusicRepository.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"
#include "tests/musicdb/upgrade/support/StatementTrace.h"

#include <functional>

class RepositoryUpgradeOperationsTest : public OldLibraryFixture
{
protected:
    // Runs an operation on the library opened as the upgrade opens it, and commits.
    void onUpgradeRepository(const std::function<void(MusicRepository&, ScopedTransaction&)>& operation)
    {
        // The lock and the transaction both refer to the repository, so it is made first and
        // destroyed last. If the operation throws, the commit is never reached.
        MusicRepository repository(databaseFile.getFullPathName(), 0);
        MusicRepository::WriteLock writeLock(repository);
        ScopedTransaction transaction(repository);
        operation(repository, transaction);
        transaction.commit();
    }

    std::string trackColumnCount() const { return tool("SELECT count(*) FROM pragma_table_info('tracks');"); }
};

// The operation decides by the column count. A 670 library already has 36 columns and stays as it
// is, while a 669 library has 35 and gets the new one.
TEST_F(RepositoryUpgradeOperationsTest, DiscIdIsAddedOnlyToATableOf35Columns)
{
    makeLibrary(670);
    ASSERT_EQ(trackColumnCount(), "36");
    onUpgradeRepository([](auto& repository, auto& transaction) { repository.addDiscIdColumn(transaction); });
    EXPECT_EQ(trackColumnCount(), "36");

    databaseFile.deleteFile();
    makeLibrary(669);
    ASSERT_EQ(trackColumnCount(), "35");
    onUpgradeRepository([](auto& repository, auto& transaction) { repository.addDiscIdColumn(transaction); });
    // Column ids count from zero, so 35 is the 36th and last column. The default is reported as
    // SQL text, hence the two quotes.
    EXPECT_EQ(tool("SELECT cid, type, dflt_value FROM pragma_table_info('tracks') WHERE name = 'discid';"),
              "35|VARCHAR(255)|''");
    EXPECT_EQ(tool("SELECT count(*) FROM tracks WHERE discid = '';"), "3");
}

TEST_F(RepositoryUpgradeOperationsTest, TakingContentsOfAnEmptyTableStillEmptiesTheColumn)
{
    makeOldSchema(databaseFile, 666);
    // Starts with one pair, so an empty list afterwards proves that the call replaced the old
    // value.
    std::vector<std::pair<juce::String, juce::String>> contents{{"x", "y"}};
    std::vector<std::string> statements;
    onUpgradeRepository([&](auto& repository, auto& transaction) {
        // The trace starts inside the operation and its statements are copied out before the
        // commit, so just the two statements of takeTrackContents are compared. The UPDATE is
        // expected even though there are no rows.
        StatementTrace trace(repository.getDatabase().getConnection());
        contents = repository.takeTrackContents(transaction);
        statements = trace.statements();
    });
    EXPECT_TRUE(contents.empty());
    EXPECT_EQ(statements, (std::vector<std::string>{"SELECT location, structured_ct FROM tracks;",
                                                    "UPDATE tracks SET structured_ct='';"}));
}

TEST_F(RepositoryUpgradeOperationsTest, TakenContentsComeInRowOrderWithTheirLocations)
{
    makeLibrary(666);
    std::vector<std::pair<juce::String, juce::String>> contents;
    onUpgradeRepository([&](auto& repository, auto& transaction) { contents = repository.takeTrackContents(transaction); });
    // An ASSERT, because the loop indexes both lists by the same i.
    ASSERT_EQ(contents.size(), tracks().size());
    for (size_t i = 0; i < contents.size(); ++i)
    {
        EXPECT_EQ(contents[i].first, locationOf(tracks()[i], false));
        EXPECT_EQ(contents[i].second, juce::String::fromUTF8(tracks()[i].content));
    }
    EXPECT_EQ(tool("SELECT count(*) FROM tracks WHERE structured_ct = '';"), "3");
}

TEST_F(RepositoryUpgradeOperationsTest, RebuiltMixesKeepIdsNamesCountsAndDocuments)
{
    // Mix 9 adds the hard cases: a gap in the ids, a date text longer than 255 characters, and a
    // document with a zero byte that text handling would cut short. Its month name is unknown, so
    // the date becomes 12 January 2008.
    makeLibrary(668, false, {"INSERT INTO mixes VALUES (9, 'Long', '12 " + juce::String::repeatedString("x", 300)
                                 + " 2008 14.30', 4, X'00FF');"});
    const auto documents = tool("SELECT mix_id, hex(structured_ct) FROM mixes ORDER BY mix_id;");
    onUpgradeRepository([](auto& repository, auto& transaction) { repository.rebuildMixesTable(transaction); });

    EXPECT_EQ(tool("SELECT mix_id, name, date_created, times_played FROM mixes ORDER BY mix_id;"),
              "1|Mix One|1205332200000|3\n"
              "2|Mix 'Two'|0|0\n"
              "9|Long|1200148200000|4");
    EXPECT_EQ(tool("SELECT mix_id, hex(structured_ct) FROM mixes ORDER BY mix_id;"), documents);
    // The table must end up under its own name with date_created as INTEGER. SQLite keeps the text
    // of the CREATE statement, so spacing and column order count too.
    EXPECT_EQ(tool("SELECT sql FROM sqlite_master WHERE name = 'mixes';"),
              "CREATE TABLE mixes (mix_id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255), date_created INTEGER, "
              "times_played NUMBER(10), structured_ct BLOB)");
}
