/*
 * Lets two threads hold guards on one database, with promises forcing the order: insert, join,
 * commit, and only then the end of the joined guard.
 */
#include "tests/musicdb/support/MusicDbFixture.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <future>
#include <thread>

using TransactionThreads = MusicDbFixture;

// A writer opens its transaction first; a reader's guard joins it and ends last without commit.
TEST_F(TransactionThreads, AGuardJoiningAnotherThreadsTransactionNeverRollsItBack)
{
    std::promise<void> joined, written, committed;
    std::thread reader([&] {
        written.get_future().wait();
        ScopedTransaction transaction(*database);
        joined.set_value();
        committed.get_future().wait();
    });
    {
        ScopedTransaction transaction(*database);
        database->insertTrack(transaction, makeTrack("Kept"), -1);
        written.set_value();
        joined.get_future().wait();
        transaction.commit();
    }
    // Set after the writer's block has closed, so the reader's guard is the last to end.
    committed.set_value();
    reader.join();
    EXPECT_EQ(sqliteToolQuery(databaseFile(), "SELECT title FROM tracks;"), "Kept");
}
