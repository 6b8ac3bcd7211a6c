#include "musicdb/database/FieldText.h"
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/RowReaders.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/records/TrackColumns.h"

namespace
{
constexpr int analysisVersionColumn = 45;
constexpr int indexBpmColumn = 34;

// Index text written with a new row: lower-cased, without a leading "the" and the blanks after it.
juce::String insertedIndexText(const juce::String& value)
{
    const juce::String lower = value.toLowerCase();
    return lower.startsWith("the ") ? lower.substring(3).trimStart() : lower;
}

// Index text written by an update: only the four characters "the " are dropped, so further
// blanks stay ("THE  Who" gives " who"). Rows read by the device were written this way.
juce::String updatedIndexText(const juce::String& value)
{
    return value.startsWithIgnoreCase("the ") ? value.substring(4).toLowerCase() : value.toLowerCase();
}

juce::String insertValue(const tl::TrackMd& record, int column)
{
    switch (column)
    {
        case 30: return quoteSql(insertedIndexText(record.title));
        case 31: return quoteSql(insertedIndexText(record.artist));
        case 32: return quoteSql(insertedIndexText(record.album));
        case 33: return quoteSql(insertedIndexText(record.genre));
        case indexBpmColumn: return sqlSigned(indexBpm(record.bpm));
        case analysisVersionColumn: return sqlUnsigned(static_cast<int>(record.analysis_ver));
        default: return fieldSqlValue(record, trackFields()[column]);
    }
}

juce::String updateValue(const tl::TrackMd& record, int code)
{
    switch (code)
    {
        case TrackColumn::cue_point: return sqlUnsigned64(record.cue_point);
        case TrackColumn::loop_in: return sqlUnsigned64(record.loop_in);
        case TrackColumn::loop_out: return sqlUnsigned64(record.loop_out);
        default: return fieldSqlValue(record, trackFields()[code + 1]);
    }
}

// The index column that follows a source column of an update, or empty text.
juce::String indexAssignment(const tl::TrackMd& record, int code)
{
    const auto& field = trackFields()[code + 1];
    const bool indexed = code == TrackColumn::artist || code == TrackColumn::title || code == TrackColumn::album
                         || code == TrackColumn::genre;
    if (!indexed)
        return {};
    const auto& value = record.*std::get<juce::String tl::TrackMd::*>(field);
    return ", ind_" + trackColumnName(code) + " = '" + escapeSql(updatedIndexText(value)) + "'";
}
} // namespace

juce::int64 MusicDatabase::insertTrack(const ScopedTransaction& proof, const tl::TrackMd& record, juce::int64 trackId)
{
    juce::StringArray values;
    values.add(trackId == -1 ? juce::String("NULL") : sqlSigned(trackId));
    for (int column = 1; column < static_cast<int>(tracksColumns.size()); ++column)
        values.add(insertValue(record, column));
    exec(proof, "INSERT INTO tracks VALUES (" + values.joinIntoString(", ") + ");");
    return trackId == -1 ? lastInsertRowId() : trackId;
}

void MusicDatabase::updateTrack(juce::int64 trackId, const tl::TrackMd& record, std::uint64_t columnMask)
{
    juce::StringArray assignments;
    for (int code = 0; code < TrackColumn::count; ++code)
    {
        const bool derivedText = code >= TrackColumn::ind_title && code <= TrackColumn::ind_genre;
        if ((columnMask & trackColumnBit(code)) != 0 && !derivedText)
            assignments.add(trackColumnName(code) + " = " + updateValue(record, code) + indexAssignment(record, code));
    }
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
    TrackRowContext row{false, record, withContent};
    exec(transaction,
         juce::String("SELECT ") + (withContent ? "*" : trackColumnsWithoutContent)
             + " FROM tracks WHERE track_id = " + sqlSigned(trackId) + ";",
         readTrackRow, &row);
    return row.found;
}

void MusicDatabase::loadTrackContent(juce::int64 trackId, tl::TrackMd& record)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "SELECT structured_ct FROM tracks WHERE track_id = " + sqlSigned(trackId) + ";",
         readStructuredContent, &record);
}

void MusicDatabase::deleteTrack(juce::int64 trackId, const tl::TrackMd& record)
{
    const juce::String id = sqlSigned(trackId);
    ScopedTransaction transaction(*this);
    exec(transaction, "UPDATE mixtracks SET track_id = -track_id, dup_title = " + quoteSql(record.title)
                          + ", dup_artist = " + quoteSql(record.artist) + ", dup_album = " + quoteSql(record.album)
                          + ", dup_play_time_secs = " + sqlUnsigned(record.play_time_secs)
                          + " WHERE track_id = " + id + ";");
    exec(transaction, "DELETE FROM casetracks WHERE track_id = " + id + ";");
    exec(transaction, "DELETE FROM tracks WHERE track_id = " + id + ";");
    exec(transaction, "DELETE FROM trackmap WHERE int_id = " + id + ";");
    transaction.commit();
}

bool MusicDatabase::trackExistsAtLocation(const ScopedTransaction& proof, const juce::String& location)
{
    juce::int64 count = 0;
    exec(proof, "SELECT COUNT(track_id) FROM tracks WHERE location = " + quoteSql(location) + ";",
         readSingleNumber, &count);
    return count > 0;
}

bool MusicDatabase::trackExistsAtLocationOnDisc(const ScopedTransaction& proof, const juce::String& location,
                                                const juce::String& discId)
{
    juce::int64 count = 0;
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
    return readNumber("SELECT COUNT(track_id) FROM tracks WHERE (track_flags & 2);");
}

juce::int64 MusicDatabase::getTotalSizeMegabytes()
{
    if (getTrackCount() == 0)
        return 0;
    return readNumber("SELECT SUM(file_size) FROM tracks;") / 1048576;
}
