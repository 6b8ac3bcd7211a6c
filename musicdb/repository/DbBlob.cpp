/*
 * Turns an incremental SQLite blob handle into a sequential stream. The constructor opens the
 * handle, read and write each advance a position of their own, and the destructor closes it.
 */
#include "musicdb/repository/DbBlob.h"

#include "musicdb/database/DbExceptions.h"

#include <sqlite3.h>

namespace
{
void check(int result)
{
    if (result != SQLITE_OK)
        throw tl::DbErrorException(result);
}
} // namespace

DbBlob::DbBlob(const ScopedTransaction& guard, sqlite3* db, const char* table, const char* column,
               juce::int64 rowId, Access access)
    : transaction(guard)
{
    const int result = sqlite3_blob_open(db, "main", table, column, rowId, access, &blob);
    if (result != SQLITE_OK || blob == nullptr)
    {
        // The destructor does not run when a constructor throws, so the handle is released here;
        // closing a null one does nothing.
        sqlite3_blob_close(blob);
        throw tl::DbErrorException(result != SQLITE_OK ? result : SQLITE_ERROR);
    }
}

DbBlob::~DbBlob() noexcept(false)
{
    const int result = sqlite3_blob_close(blob);
    // Throwing while another exception unwinds would terminate the program, so a close error is
    // dropped then.
    if (result != SQLITE_OK && std::uncaught_exceptions() == 0)
        throw tl::DbErrorException(result);
}

int DbBlob::getSize() const
{
    return sqlite3_blob_bytes(blob);
}

int DbBlob::read(void* buffer, int count)
{
    // With 100 bytes and readPosition at 90, a request for 20 becomes 10; a negative count becomes
    // 0.
    count = std::clamp(count, 0, getSize() - readPosition);
    if (count == 0)
        return 0;
    check(sqlite3_blob_read(blob, buffer, count, readPosition));
    readPosition += count;
    return count;
}

void DbBlob::write(const void* data, int count)
{
    // The count is not clamped as in read: SQLite rejects a write past the end, and writePosition
    // then stays where it was.
    check(sqlite3_blob_write(blob, data, count, writePosition));
    writePosition += count;
}
