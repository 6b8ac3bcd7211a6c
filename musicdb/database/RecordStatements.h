/*
 * Builds the INSERT and UPDATE texts for records whose members are described by a field array
 * parallel to the table's column array. Inserting and marking as played open their own
 * transaction, while updating runs in the caller's.
 */
#pragma once

#include "musicdb/database/FieldText.h"
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/ScopedTransaction.h"

// Statements that mixes and cases share; each table's key is its first column.

template <typename Record, size_t count>
juce::int64 insertRecord(MusicDatabase& database, const char* table, const Record& record,
                         const std::array<RecordField<Record>, count>& fields)
{
    ScopedTransaction transaction(database);
    // NULL in the key place lets SQLite assign the id. No column names are given, so the values
    // must follow the table's column order.
    database.exec(transaction, juce::String("INSERT INTO ") + table + " VALUES (NULL, " + recordValues(record, fields) + ");");
    // Read right after the insert, because a later insert on the connection would change it.
    const juce::int64 id = database.lastInsertRowId();
    transaction.commit();
    return id;
}

// Both arrays share one count, so field and column lists of different length do not compile.
template <typename Record, size_t count>
void updateRecord(MusicDatabase& database, const ScopedTransaction& proof, const char* table, juce::int64 id,
                  const Record& record, const std::array<RecordField<Record>, count>& fields,
                  const std::array<ColumnSpec, count>& columns)
{
    database.exec(proof, juce::String("UPDATE ") + table + " SET " + recordAssignments(record, fields, columns)
                             + " WHERE " + columns[0].name + " = " + sqlSigned(id) + ";");
}

template <size_t count>
void markRecordPlayed(MusicDatabase& database, const char* table, const std::array<ColumnSpec, count>& columns,
                      juce::int64 id, juce::int64 time)
{
    ScopedTransaction transaction(database);
    // SQLite adds to the stored count itself, so the caller needs no current record and cannot
    // write back an old count.
    database.exec(transaction, juce::String("UPDATE ") + table + " SET times_played = times_played + 1, last_played = "
                                   + sqlSigned(time) + " WHERE " + columns[0].name + " = " + sqlSigned(id) + ";");
    transaction.commit();
}
