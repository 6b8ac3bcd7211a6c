/*
 * Brings a freshly opened music database to the one schema version this code works with. A file
 * that opening left empty gets its version, tables and indexes inside a single transaction; an
 * existing file only has its version compared, and a mismatch ends in an exception instead of a
 * migration.
 */
#include "musicdb/database/MusicSchema.h"

#include "musicdb/database/DbExceptions.h"
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/ScopedTransaction.h"

namespace
{
template <size_t count>
void create(MusicDatabase& database, const ScopedTransaction& transaction, const char* name,
            const std::array<ColumnSpec, count>& columns)
{
    database.createTable(transaction, name, columns.data(), static_cast<int>(count), false);
}
} // namespace

// Runs after the database is opened, since it relies on the new-file state that opening recorded.
void MusicSchema::prepare(MusicDatabase& database)
{
    if (database.isNewFile())
        createSchema(database);
    else
        checkVersion(database);
}

void MusicSchema::createSchema(MusicDatabase& database)
{
    ScopedTransaction transaction(database);
    // The version is written in the same transaction as the tables, so a failure in any later step
    // leaves neither behind.
    database.setVersion(transaction, currentVersion);
    create(database, transaction, "tracks", tracksColumns());
    create(database, transaction, "mixes", mixesColumns);
    create(database, transaction, "mixtracks", mixtracksColumns);
    create(database, transaction, "cases", casesColumns);
    create(database, transaction, "casetracks", casetracksColumns);
    create(database, transaction, "miximages", miximagesColumns);
    create(database, transaction, "trackmap", trackmapColumns);
    // Both track_id indexes serve the lookups by track that deleting a track performs; the
    // location index serves the duplicate check by path.
    database.exec(transaction, "CREATE INDEX mixtracks_idx ON mixtracks (track_id)");
    database.exec(transaction, "CREATE INDEX tracks_location_idx ON tracks (location)");
    database.exec(transaction, "CREATE INDEX casetracks_idx ON casetracks (track_id)");
    // Without this call the guard's destructor would roll back the whole schema.
    transaction.commit();
}

void MusicSchema::checkVersion(MusicDatabase& database)
{
    const int version = database.getVersion();
    if (version < currentVersion)
        throw tl::DbTooOldException();
    if (version > currentVersion)
        throw tl::DbTooNewException();
}
