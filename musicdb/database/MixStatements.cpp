/*
 * Reads and writes mixes, their entries in mixtracks and their images in miximages. Methods that
 * take a transaction as proof leave the commit to the caller, so several of them can form one
 * change; relinking and the image methods open and commit their own.
 */
#include "musicdb/database/RecordStatements.h"
#include "musicdb/database/RowReaders.h"

juce::int64 MusicDatabase::insertMix(const tl::MixMd& record)
{
    return insertRecord(*this, "mixes", record, mixFields());
}

void MusicDatabase::updateMix(const ScopedTransaction& proof, juce::int64 mixId, const tl::MixMd& record)
{
    updateRecord(*this, proof, "mixes", mixId, record, mixFields(), mixesColumns);
}

bool MusicDatabase::getMix(juce::int64 mixId, tl::MixMd& record)
{
    ScopedTransaction transaction(*this);
    // found starts as false and stays so when no row matches, because the callback then never
    // runs.
    MixRowContext row{false, record};
    // readMixRow receives the columns in the order of this list. The NULL holds the fifth place,
    // so that mix_image arrives at index 5; leaving it out would move every later column.
    exec(transaction,
         "SELECT mix_id, name, date_created, times_played, NULL, mix_image, genre, year, rating, producer, "
         "remixer, play_time_secs, last_played, date_modified, comments, creator_id, preview_markers "
         "FROM mixes WHERE mix_id = " + sqlSigned(mixId) + ";",
         readMixRow, &row);
    return row.found;
}

void MusicDatabase::touchMix(const ScopedTransaction& proof, juce::int64 mixId, juce::int64 time)
{
    exec(proof, "UPDATE mixes SET date_modified = " + sqlSigned(time) + " WHERE mix_id = " + sqlSigned(mixId) + ";");
}

void MusicDatabase::markMixPlayed(juce::int64 mixId, juce::int64 time)
{
    markRecordPlayed(*this, "mixes", mixesColumns, mixId, time);
}

bool MusicDatabase::mixNameExists(const juce::String& name)
{
    return readNumber("SELECT count(mix_id) FROM mixes WHERE name = " + quoteSql(name) + ";") > 0;
}

juce::int64 MusicDatabase::getMixCount()
{
    // Rows with a negative identifier are not counted, although mixNameExists does consider them.
    return readNumber("SELECT COUNT(mix_id) FROM mixes WHERE mix_id >= 0;");
}

juce::int64 MusicDatabase::insertMixTrack(const ScopedTransaction& proof, juce::int64 mixId, juce::int64 trackId,
                                          juce::int64 trackIndex, juce::int64 cuePoint)
{
    // The values carry no column names, so they must follow the column order of mixtracks, with
    // four NULLs between the track and its index.
    exec(proof, "INSERT INTO mixtracks VALUES (" + sqlSigned(mixId) + ", " + sqlSigned(trackId)
                    + ", NULL, NULL, NULL, NULL, " + sqlSigned(trackIndex) + ", " + sqlUnsigned64(cuePoint) + ");");
    // Must be read before anything else is inserted on this connection.
    return lastInsertRowId();
}

namespace
{
juce::String mixEntryCondition(juce::int64 mixId, juce::int64 trackId, juce::int64 trackIndex)
{
    // The index is part of the condition because the same track can stand in a mix more than once.
    // The text ends with the semicolon, so nothing can be appended to it.
    return " WHERE mix_id = " + sqlSigned(mixId) + " AND track_id = " + sqlSigned(trackId)
           + " AND track_index = " + sqlSigned(trackIndex) + ";";
}
} // namespace

void MusicDatabase::removeMixTrack(const ScopedTransaction& proof, juce::int64 mixId, juce::int64 trackId,
                                   juce::int64 trackIndex)
{
    exec(proof, "DELETE FROM mixtracks" + mixEntryCondition(mixId, trackId, trackIndex));
}

juce::int64 MusicDatabase::getMixTrackCuePoint(juce::int64 mixId, juce::int64 trackId, juce::int64 trackIndex)
{
    // Gives 0 when no entry matches, which a caller cannot tell from a stored cue point of 0.
    return readNumber("SELECT cue_point FROM mixtracks" + mixEntryCondition(mixId, trackId, trackIndex));
}

void MusicDatabase::relinkMixTrack(juce::int64 mixId, juce::int64 oldTrackId, juce::int64 newTrackId)
{
    ScopedTransaction transaction(*this);
    // Entries to relink hold the old track's identifier negated. With oldTrackId 42 and newTrackId
    // 57, each entry of the mix with track_id -42 gets 57, whatever its index, and its dup_
    // columns are cleared. The minus sign is written in front of the number, so oldTrackId has to
    // be passed as a positive value.
    exec(transaction, "UPDATE mixtracks SET track_id = " + sqlSigned(newTrackId)
                          + ", dup_title=NULL, dup_artist=NULL, dup_album=NULL, dup_play_time_secs=NULL"
                            " WHERE mix_id = " + sqlSigned(mixId) + " AND track_id = -" + sqlSigned(oldTrackId) + ";");
    transaction.commit();
}

int MusicDatabase::insertMixImage(const juce::String& base64Data)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "INSERT INTO miximages (data) VALUES (" + quoteSql(base64Data) + ");");
    // Taken right after the insert, while the transaction is still open, so that it is the
    // identifier of this image.
    const auto imageId = static_cast<int>(lastInsertRowId());
    transaction.commit();
    return imageId;
}

void MusicDatabase::deleteMixImage(int imageId)
{
    ScopedTransaction transaction(*this);
    exec(transaction, "DELETE FROM miximages WHERE id = " + sqlSigned(imageId) + ";");
    transaction.commit();
}
