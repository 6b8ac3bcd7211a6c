#include "musicdb/database/ScopedTransaction.h"

#include "musicdb/database/MusicDatabase.h"
#include "musicdb/repository/MusicRepository.h"

ScopedTransaction::ScopedTransaction(MusicDatabase& db) : database(db)
{
    std::lock_guard guard(database.lock);
    if (database.nesting == 0)
        database.run("BEGIN TRANSACTION;");
    ++database.nesting;
}

ScopedTransaction::ScopedTransaction(MusicRepository& repository) : ScopedTransaction(repository.getDatabase())
{
}

ScopedTransaction::~ScopedTransaction()
{
    if (committed)
        return;
    std::lock_guard guard(database.lock);
    if (database.nesting-- == 1)
    {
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
    std::lock_guard guard(database.lock);
    if (database.nesting == 1)
        database.run("COMMIT TRANSACTION;");
    --database.nesting;
    committed = true;
}
