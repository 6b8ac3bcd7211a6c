/*
 * Works on mix rows with SQL sent straight to the repository's database: one function finds the
 * largest number used in a family of mix names, the other duplicates an image row. Each opens its
 * own transaction, and only the copy commits, since the name search changes nothing.
 */
#include "musicdb/repository/MixRowCopies.h"

#include "musicdb/database/SqlText.h"
#include "musicdb/repository/NameNumber.h"
#include "musicdb/repository/RepositoryRows.h"

#include <sqlite3.h>

#include <stdexcept>

unsigned getLargestMixNameNumber(MusicRepository& repository, const MusicRepository::AnyLock&,
                                 const juce::String& prefix, const juce::String& suffix)
{
    juce::StringArray names;
    auto& database = repository.getDatabase();
    ScopedTransaction transaction(database);
    // LIKE only narrows the rows, as it accepts any text between prefix and suffix;
    // largestNameNumber gets the number out of each name.
    database.exec(transaction, "SELECT name FROM mixes WHERE name LIKE " + quoteSql(prefix + "%" + suffix) + ";",
                  collectText, &names);
    return largestNameNumber(names, prefix, suffix);
}

int copyMixImage(MusicRepository& repository, int imageId)
{
    if (repository.isReadOnly())
        throw std::runtime_error("The library is read-only");
    const MusicRepository::WriteLock lock(repository);
    auto& database = repository.getDatabase();
    ScopedTransaction transaction(database);
    database.exec(transaction, "INSERT INTO miximages (data) SELECT data FROM miximages WHERE id = "
                                   + juce::String(imageId) + ";");
    // An INSERT that selects no row still succeeds, and the last insert id would then belong to
    // some earlier insert, so the change count decides whether there is a copy.
    const bool copied = sqlite3_changes(database.getConnection()) > 0;
    const int copyId = copied ? static_cast<int>(database.lastInsertRowId()) : 0;
    transaction.commit();
    return copyId;
}
