/*
 * Counts the open guards of the thread that owns the connection's transaction and sends SQL only
 * when that count leaves or returns to zero. For two nested guards it goes 0, 1, 2, 1, 0, with
 * BEGIN at the first step and COMMIT or ROLLBACK at the last.
 */
#include "musicdb/database/ScopedTransaction.h"

#include "musicdb/database/MusicDatabase.h"
#include "musicdb/repository/MusicRepository.h"

ScopedTransaction::ScopedTransaction(MusicDatabase& db) : database(db)
{
    std::lock_guard guard(database.lock);
    const auto thread = std::this_thread::get_id();
    if (database.nesting > 0 && database.transactionOwner != thread)
    {
        joined = true;
        return;
    }
    if (database.nesting == 0)
    {
        database.run("BEGIN TRANSACTION;");
        // Owner and count are set only after BEGIN succeeded, so a throwing BEGIN leaves the state
        // as it was.
        database.transactionOwner = thread;
    }
    ++database.nesting;
}

ScopedTransaction::ScopedTransaction(MusicRepository& repository) : ScopedTransaction(repository.getDatabase())
{
}

ScopedTransaction::~ScopedTransaction()
{
    if (committed || joined)
        return;
    std::lock_guard guard(database.lock);
    if (database.nesting-- == 1)
    {
        database.transactionOwner = std::thread::id();
        try
        {
            database.run("ROLLBACK TRANSACTION;");
        }
        catch (...)
        {
            // Nothing is left to undo when the rollback itself fails.
        }
    }
}

void ScopedTransaction::commit()
{
    if (joined)
    {
        committed = true;
        return;
    }
    std::lock_guard guard(database.lock);
    if (database.nesting == 1)
    {
        // If COMMIT throws, the count is still 1 and committed still false, so the destructor
        // rolls back.
        database.run("COMMIT TRANSACTION;");
        database.transactionOwner = std::thread::id();
    }
    --database.nesting;
    committed = true;
}
