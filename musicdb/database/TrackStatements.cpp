/*
 * Writes, reads, deletes and counts rows of the tracks table. The track column table drives the
 * SQL: the form of each column decides how its value is written, and inserts and updates treat
 * some forms differently. Index columns are never taken from the caller but computed from the
 * record, so they stay in step with their source. Methods that take a proof work in the caller's
 * transaction; updating, deleting and fetching a track open their own guard.
 */
#include "musicdb/database/FieldText.h"
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/RowReaders.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/records/TrackColumnTable.h"
#include "musicdb/records/TrackColumns.h"

namespace
{

// Index text written with a new row: lower-cased, without a leading "the" and the blanks after it.
juce::String insertedIndexText(const juce::String& value)
{
    // substring(3) keeps the blank after "the" and trimStart then removes all of them: "THE  Who"
    // gives "who".
    const juce::String lower = value.toLowerCase();
    return lower.startsWith("the ") ? lower.substring(3).trimStart() : lower;
}

// Index text written by an update: only the four characters "the " are dropped, so further
// blanks stay ("THE  Who" gives " who"). Rows read by the device were written this way.
juce::String updatedIndexText(const juce::String& value)
{
    return value.startsWithIgnoreCase("the ") ? value.substring(4).toLowerCase() : value.toLowerCase();
}

// The caller has to ask for the member's exact type: juce::String for index texts and their
// sources, juce::int64 for the forms with special number handling.
template <typename Value>
const Value& fieldOf(const tl::TrackMd& record, const TrackColumnDef& column)
{
    return record.*std::get<Value tl::TrackMd::*>(column.field);
}

juce::String insertValue(const tl::TrackMd& record, const TrackColumnDef& column)
{
    switch (column.form)
    {
        case TrackColumnForm::indexText: return quoteSql(insertedIndexText(fieldOf<juce::String>(record, column)));
        // The tempo index comes from record.bpm, not from the column's own field.
        case TrackColumnForm::indexTempo: return sqlSigned(indexBpm(record.bpm));
        // Keeps the low 32 bits, written unsigned: 4294967297 is stored as 1 and -1 as 4294967295.
        // An update writes the same column through fieldSqlValue instead.
        case TrackColumnForm::low32OnInsert:
            return sqlUnsigned(static_cast<int>(fieldOf<juce::int64>(record, column)));
        default: return fieldSqlValue(record, column.field);
    }
}

// "name = value", followed by the index text derived from the column, if any.
juce::String updateAssignment(const tl::TrackMd& record, int column)
{
    const auto& definition = trackColumnTable()[size_t(column)];
    // An unsignedOnUpdate column holding -1 is written as 18446744073709551615, which
    // int64FromColumn turns back into -1.
    juce::String assignment = juce::String(definition.name) + " = "
                              + (definition.form == TrackColumnForm::unsignedOnUpdate
                                     ? sqlUnsigned64(fieldOf<juce::int64>(record, definition))
                                     : fieldSqlValue(record, definition.field));
    // A negative index means that no index text depends on this column.
    if (const int index = indexTextColumnOf(column); index >= 0)
        assignment << ", " << trackColumnTable()[size_t(index)].name << " = '"
                   << escapeSql(updatedIndexText(fieldOf<juce::String>(record, definition))) << "'";
    return assignment;
}
} // namespace

juce::int64 MusicDatabase::insertTrack(const ScopedTransaction& proof, const tl::TrackMd& record, juce::int64 trackId)
{
    juce::StringArray values;
    // NULL makes SQLite choose the id, so -1 cannot be used as a real track id here.
    values.add(trackId == -1 ? juce::String("NULL") : sqlSigned(trackId));
    // The statement names no columns, so every column needs a value, in table order. The key is
    // skipped because it was added above.
    for (const auto& column : trackColumnTable())
        if (column.form != TrackColumnForm::key)
            values.add(insertValue(record, column));
    exec(proof, "INSERT INTO tracks VALUES (" + values.joinIntoString(", ") + ");");
    return trackId == -1 ? lastInsertRowId() : trackId;
}

void MusicDatabase::updateTrack(juce::int64 trackId, const tl::TrackMd& record, std::uint64_t columnMask)
{
    // Mask codes start after the key: code 0 stands for column 1. A bit for an index text is
    // ignored, and the text is written when its source column is selected.
    juce::StringArray assignments;
    // Index texts go with their source columns, never on their own.
    for (int code = 0; code < TrackColumn::count; ++code)
        if ((columnMask & trackColumnBit(code)) != 0
            && trackColumnTable()[size_t(code + 1)].form != TrackColumnForm::indexText)
            assignments.add(updateAssignment(record, code + 1));
    // An empty SET list would be invalid SQL, so a mask that selects nothing writes nothing.
    if (assignments.isEmpty())
        return;
    ScopedTransaction transaction(*this);
    exec(transaction, "UPDATE tracks SET " + assignments.joinIntoString(", ") + " WHERE track_id = "
                          + sqlSigned(trackId) + ";");
    transaction.commit();
}

bool MusicDatabase::getTrack(juce::int64 trackId, tl::TrackMd& record, bool withContent)
{
    ScopedTransaction transaction(*this);
    // The record is filled through a reference only when a row arrives, so a missing track leaves
    // it unchanged and found stays false.
    TrackRowContext row{false, record, withContent};
    // Both select lists put the columns that are read at the same positions, so one callback
    // serves both.
    exec(transaction,
         juce::String("SELECT ") + (withContent ? juce::String("*") : trackColumnsWithoutContent())
             + " FROM tracks WHERE track_id = " + sqlSigned(trackId) + ";",
         readTrackRow, &row);
    return row.found;
}

void MusicDatabase::loadTrackContent(juce::int64 trackId, tl::TrackMd& record)
{
    // A missing track produces no row and leaves the record's content as it was.
    ScopedTransaction transaction(*this);
    exec(transaction, "SELECT structured_ct FROM tracks WHERE track_id = " + sqlSigned(trackId) + ";",
         readStructuredContent, &record);
}

void MusicDatabase::deleteTrack(juce::int64 trackId, const tl::TrackMd& record)
{
    const juce::String id = sqlSigned(trackId);
    ScopedTransaction transaction(*this);
    // Negating the id turns the entries into placeholders: entries of track 42 get -42 and no
    // longer match it. The texts must be saved here because the track's own row is deleted below.
    exec(transaction, "UPDATE mixtracks SET track_id = -track_id, dup_title = " + quoteSql(record.title)
                          + ", dup_artist = " + quoteSql(record.artist) + ", dup_album = " + quoteSql(record.album)
                          + ", dup_play_time_secs = " + sqlUnsigned(record.play_time_secs)
                          + " WHERE track_id = " + id + ";");
    // Cases keep no placeholder, unlike mixes; the track just drops out of them.
    exec(transaction, "DELETE FROM casetracks WHERE track_id = " + id + ";");
    exec(transaction, "DELETE FROM tracks WHERE track_id = " + id + ";");
    // Once the mapping is gone, a lookup no longer returns the id of the deleted track.
    exec(transaction, "DELETE FROM trackmap WHERE int_id = " + id + ";");
    // All four statements take effect together; if one throws, the guard undoes the earlier ones
    // unless an outer guard still holds the transaction.
    transaction.commit();
}

bool MusicDatabase::trackExistsAtLocation(const ScopedTransaction& proof, const juce::String& location)
{
    juce::int64 count = 0;
    // The comparison uses the exact stored text. Running under the caller's proof lets the check
    // and a following insert share one transaction.
    exec(proof, "SELECT COUNT(track_id) FROM tracks WHERE location = " + quoteSql(location) + ";",
         readSingleNumber, &count);
    return count > 0;
}

bool MusicDatabase::trackExistsAtLocationOnDisc(const ScopedTransaction& proof, const juce::String& location,
                                                const juce::String& discId)
{
    juce::int64 count = 0;
    // The same location may occur on several discs, so both columns have to match in one row.
    exec(proof,
         "SELECT COUNT(track_id) FROM tracks WHERE location = " + quoteSql(location)
             + " AND discid = " + quoteSql(discId) + ";",
         readSingleNumber, &count);
    return count > 0;
}

juce::int64 MusicDatabase::getTrackCount()
{
    return readNumber("SELECT COUNT(track_id) FROM tracks;");
}

juce::int64 MusicDatabase::getAnalysedTrackCount()
{
    // Tests a single bit of track_flags: a value of 3 counts, a value of 5 does not.
    return readNumber("SELECT COUNT(track_id) FROM tracks WHERE (track_flags & 2);");
}

juce::int64 MusicDatabase::getTotalSizeMegabytes()
{
    // SUM over no rows yields NULL instead of a number, so an empty table is answered beforehand.
    if (getTrackCount() == 0)
        return 0;
    // Integer division drops the rest: 5000000 bytes give 4.
    return readNumber("SELECT SUM(file_size) FROM tracks;") / 1048576;
}
