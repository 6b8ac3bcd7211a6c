#pragma once

#include <juce_core/juce_core.h>

struct sqlite3;
struct sqlite3_blob;
class ScopedTransaction;

// One open SQLite blob: a mix document or a mix image. It must be destroyed before the transaction
// it was opened under ends. Every failing SQLite call throws tl::DbErrorException.
class DbBlob
{
public:
    enum Access
    {
        readOnly = 0,
        readWrite = 1
    };

    DbBlob(const ScopedTransaction& transaction, sqlite3* db, const char* table, const char* column,
           juce::int64 rowId, Access access);
    ~DbBlob() noexcept(false);

    DbBlob(const DbBlob&) = delete;
    DbBlob& operator=(const DbBlob&) = delete;

    int getSize() const;
    // Reads at most count bytes from the read position, never past the end; 0 at the end.
    int read(void* buffer, int count);
    // Writes count bytes at the write position; the blob keeps the size it was created with.
    void write(const void* data, int count);

private:
    const ScopedTransaction& transaction;
    sqlite3_blob* blob = nullptr;
    int readPosition = 0;
    int writePosition = 0;
};
