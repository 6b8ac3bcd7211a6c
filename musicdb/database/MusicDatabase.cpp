/*
 * Holds one SQLite connection and runs the statements of the database on it. The constructor with
 * flags also installs the collation and the SQL functions; the other opens an existing file
 * without them. Statements go through exec, which demands a transaction as proof, and end in run,
 * where SQLite's failures become exceptions.
 */
#include "musicdb/database/MusicDatabase.h"

#include "musicdb/collation/SqlFunctions.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/database/RowReaders.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/database/SqlText.h"

#include <sqlite3.h>

#include <exception>

MusicDatabase::MusicDatabase(const juce::String& databasePath, int flags) : path(databasePath)
{
    open(flags, true);
}

MusicDatabase::MusicDatabase(const juce::String& databasePath) : path(databasePath)
{
    open(openForWriting, false);
}

MusicDatabase::~MusicDatabase()
{
    sqlite3_close_v2(db);
}

void MusicDatabase::open(int flags, bool forRepository)
{
    const juce::File file(path);
    const bool writing = (flags & openForWriting) != 0;
    const bool creating = (flags & openCreate) != 0;
    if (forRepository && !file.getParentDirectory().isDirectory())
    {
        // Only an open that may both write and create makes a missing folder; any other fails
        // here.
        if (!(writing && creating) || !file.getParentDirectory().createDirectory().wasOk())
            throw std::exception();
    }

    int mode = writing ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    // A missing file counts as empty: both are replaced by a new database.
    const bool afresh = creating ? ((flags & openAfresh) != 0 || file.getSize() == 0)
                                 : ((flags & openAfresh) != 0 && file.exists());
    if (creating)
        mode |= SQLITE_OPEN_CREATE;
    // Deleting the old file means that SQLite must be allowed to create one, even when openCreate
    // was not given.
    if (afresh)
    {
        file.deleteFile();
        mode |= SQLITE_OPEN_CREATE;
    }

    if (const int result = sqlite3_open_v2(path.toRawUTF8(), &db, mode, nullptr); result != SQLITE_OK)
    {
        // The message belongs to the handle, so it is copied before closing. A failed open can
        // still leave a handle that needs closing.
        const std::string cause = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        db = nullptr;
        throw tl::DbStatementException(result, "cannot open " + path.toStdString() + ": " + cause);
    }
    // From here on, result codes carry detail in their higher bits; a comparison with a primary
    // code such as SQLITE_BUSY must mask them with 0xFF.
    sqlite3_extended_result_codes(db, 1);
    startedAfresh = afresh;
    if (!forRepository)
        return;

    try
    {
        // The loader comes first because loadCollation calls it through SQL.
        if (registerCollationLoader(db) != SQLITE_OK)
            throw std::exception();
        loadCollation("en");
        if (registerTrackFunctions(db) != SQLITE_OK)
            throw std::exception();
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so the connection has to be
        // closed here.
        sqlite3_close_v2(db);
        db = nullptr;
        throw;
    }
}

void MusicDatabase::exec(const ScopedTransaction&, const juce::String& sql, RowCallback rowCallback,
                         void* context)
{
    run(sql, rowCallback, context);
}

void MusicDatabase::run(const juce::String& sql, RowCallback rowCallback, void* context)
{
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.toRawUTF8(), rowCallback, context, &error);
    // Copied before the message is freed; SQLite's general text for the code stands in when it
    // gave no message.
    const std::string cause = error != nullptr ? error : sqlite3_errstr(result);
    sqlite3_free(error);
    if (result != SQLITE_OK)
    {
        juce::Logger::outputDebugString(sql);
        throw tl::DbStatementException(result, cause);
    }
}

juce::int64 MusicDatabase::readNumber(const juce::String& sql)
{
    ScopedTransaction transaction(*this);
    // Remains 0 when the query yields no row.
    juce::int64 number = 0;
    exec(transaction, sql, readSingleNumber, &number);
    return number;
}

void MusicDatabase::createTable(const ScopedTransaction& proof, const juce::String& name,
                                const ColumnSpec* columns, int count, bool temporary)
{
    // Names and types are written as they stand, without quoting, so they must already be valid
    // SQL.
    juce::String sql = juce::String("CREATE ") + (temporary ? "TEMP" : "") + " TABLE " + name + " (";
    for (int i = 0; i < count; ++i)
        sql << (i > 0 ? ", " : "") << columns[i].name << " " << columns[i].type;
    exec(proof, sql + ");");
}

juce::int64 MusicDatabase::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db);
}

int MusicDatabase::getVersion()
{
    return static_cast<int>(readNumber("PRAGMA user_version;"));
}

void MusicDatabase::setVersion(const ScopedTransaction& proof, int version)
{
    // SQLite keeps this number in the file under the transaction, so it takes effect together with
    // the caller's other changes or not at all.
    exec(proof, "PRAGMA user_version(" + juce::String(version) + ");");
}

void MusicDatabase::loadCollation(const juce::String& locale)
{
    // Registering a null comparison removes the collation, and SQLite then closes its collator. If
    // loading the new one fails, the name stays undefined on this connection.
    sqlite3_create_collation_v2(db, collationName, SQLITE_UTF16, nullptr, nullptr, nullptr);
    ScopedTransaction transaction(*this);
    // An ICU failure reaches the caller as a DbStatementException. No commit follows, since a
    // collation belongs to the connection and not to the file.
    exec(transaction, "SELECT icu_load_collation(" + quoteSql(locale) + ",'" + collationName + "');");
}
