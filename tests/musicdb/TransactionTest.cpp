/*
 * Checks that nested ScopedTransaction guards act on the database as one transaction, and that
 * text with apostrophes passes through SQL unchanged. The fixture hangs a counter on SQLite's
 * statement trace, so a test can compare the BEGIN, COMMIT and ROLLBACK statements that ran with
 * the rows left in the table. In the nesting tests the end of the outermost guard settles the
 * outcome, so the final counts are read after its block has closed.
 */
#include "musicdb/database/SqlText.h"
#include "tests/musicdb/support/MusicDbFixture.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <sqlite3.h>

#include <map>

namespace
{
// Counts the transaction statements SQLite actually runs.
class TransactionStatementCounter
{
public:
    explicit TransactionStatementCounter(sqlite3* db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &TransactionStatementCounter::onStatement, this);
    }

    int count(const std::string& verb) const { return counts.count(verb) ? counts.at(verb) : 0; }

private:
    static int onStatement(unsigned, void* self, void*, void* sql)
    {
        const std::string text(static_cast<const char*>(sql));
        // rfind at position 0 is a case-sensitive prefix test: "BEGIN IMMEDIATE" counts as BEGIN,
        // "begin" is not counted.
        for (const char* verb : {"BEGIN", "COMMIT", "ROLLBACK"})
            if (text.rfind(verb, 0) == 0)
                ++static_cast<TransactionStatementCounter*>(self)->counts[verb];
        return 0;
    }

    std::map<std::string, int> counts;
};

class TransactionTest : public MusicDbFixture
{
protected:
    // Initialised after the base class, whose open connection it needs, so statements run during
    // the base's construction are not counted.
    TransactionStatementCounter counter{database->getConnection()};
};
} // namespace

TEST_F(TransactionTest, OnlyTheOutermostGuardBeginsAndCommits)
{
    {
        ScopedTransaction outer(*database);
        {
            ScopedTransaction inner(*database);
            database->insertTrack(inner, makeTrack("Inner"), -1);
            inner.commit();
            EXPECT_EQ(counter.count("COMMIT"), 0);
        }
        outer.commit();
    }
    EXPECT_EQ(counter.count("BEGIN"), 1);
    EXPECT_EQ(counter.count("COMMIT"), 1);
    EXPECT_EQ(counter.count("ROLLBACK"), 0);
    EXPECT_EQ(database->getTrackCount(), 1);
}

TEST_F(TransactionTest, OuterRollbackUndoesAnInnerCommit)
{
    {
        ScopedTransaction outer(*database);
        // Declared second and so destroyed first. Its commit settles only its own level; outer
        // ends without one, and that rolls back the row.
        ScopedTransaction inner(*database);
        database->insertTrack(inner, makeTrack("Undone"), -1);
        inner.commit();
    }
    EXPECT_EQ(counter.count("ROLLBACK"), 1);
    EXPECT_EQ(database->getTrackCount(), 0);
}

TEST_F(TransactionTest, SyntaxErrorThrowsAndTheOutermostGuardRollsBack)
{
    // Unwinding destroys inner and then outer, neither committed, yet only one BEGIN and one
    // ROLLBACK may reach SQLite.
    EXPECT_THROW(
        {
            ScopedTransaction outer(*database);
            database->insertTrack(outer, makeTrack("Lost"), -1);
            ScopedTransaction inner(*database);
            database->exec(inner, "SELEC nothing;");
        },
        std::exception);
    EXPECT_EQ(counter.count("BEGIN"), 1);
    EXPECT_EQ(counter.count("ROLLBACK"), 1);
    EXPECT_EQ(database->getTrackCount(), 0);

    // The connection is usable again: the nesting count went back to zero.
    addTrack(makeTrack("Kept"));
    EXPECT_EQ(database->getTrackCount(), 1);
}

TEST_F(TransactionTest, QuotedTextWithApostrophesIsStoredAndMatchedUnchanged)
{
    EXPECT_EQ(quoteSql("Guns 'n' Roses"), "'Guns ''n'' Roses'");
    auto track = makeTrack("Paradise City", "Guns 'n' Roses");
    track.location = "/music/it's'; DROP TABLE tracks; --.mp3";
    const auto id = addTrack(track);
    tl::TrackMd read;
    ASSERT_TRUE(database->getTrack(id, read, false));
    EXPECT_EQ(read.artist, "Guns 'n' Roses");
    ScopedTransaction transaction(*database);
    EXPECT_TRUE(database->trackExistsAtLocation(transaction, track.location));
    // The stored location cut at its apostrophe must not match, which shows that the quote did not
    // end the SQL literal early.
    EXPECT_FALSE(database->trackExistsAtLocation(transaction, "/music/it's"));
}

// Escaping once cost a copy of the whole text per apostrophe: a 64 KiB title like this one took
// seconds to write. bench/ times it; here the stored text must come back whole.
TEST_F(TransactionTest, ATitleOfAlternatingApostrophesIsStoredWhole)
{
    EXPECT_EQ(escapeSql("'a'"), "''a''");
    const auto id = addTrack(makeTrack(juce::String::repeatedString("a'", 32768)));
    // The title is 2 * 32768 = 65536 characters. The SQL literal 'a''' means a', and removing
    // every such pair must leave length 0, so no apostrophe was lost or doubled.
    EXPECT_EQ(sqliteToolQuery(databaseFile(), "SELECT length(title), length(replace(title, 'a''', '')) FROM tracks"
                                              " WHERE track_id = " + std::to_string(id) + ";"),
              "65536|0");
}
