/*
 * Holds the one description of the tracks table: each row ties a column's name, type and default
 * to the TrackMd member behind it and to the way its value is converted. A row's position is its
 * column number, so other code finds a column by index and must add one to a column code first.
 * The link between a text column and its index text is not stored; indexTextColumnOf finds it by
 * looking for two rows with the same member.
 */
#include "musicdb/records/TrackColumnTable.h"

#include "musicdb/records/ColumnTypes.h"

using tl::TrackMd;
using namespace columnType;
using enum TrackColumnForm;

const std::array<TrackColumnDef, 46>& trackColumnTable()
{
    // Row order must match the TrackColumn codes: title is row 3 and code 2. Moving or inserting a
    // row would shift every later column number away from its code and mask bit. The first row
    // writes both uses of key in full because the bare name exists in columnType and in
    // TrackColumnForm and would be ambiguous.
    static const std::array<TrackColumnDef, 46> columns{{
        {"track_id", columnType::key, nullptr, std::monostate{}, TrackColumnForm::key},
        {"artist", text, nullptr, &TrackMd::artist, plain},
        {"album_artist", text, nullptr, &TrackMd::album_artist, plain},
        {"title", text, nullptr, &TrackMd::title, plain},
        {"composer", text, nullptr, &TrackMd::composer, plain},
        {"album", text, nullptr, &TrackMd::album, plain},
        {"track_number", smallNumber, nullptr, &TrackMd::track_number, plain},
        {"year", smallNumber, nullptr, &TrackMd::year, plain},
        {"genre", text, nullptr, &TrackMd::genre, plain},
        {"is_part_of_c", flag, nullptr, &TrackMd::is_part_of_c, plain},
        {"location", text, nullptr, &TrackMd::location, plain},
        {"format", shortText, nullptr, &TrackMd::format, plain},
        {"bit_rate", count, nullptr, &TrackMd::bit_rate, plain},
        {"sample_rate", count, nullptr, &TrackMd::sample_rate, plain},
        {"file_size", count, nullptr, &TrackMd::file_size, plain},
        {"play_time_secs", count, nullptr, &TrackMd::play_time_secs, plain},
        {"rating", flag, nullptr, &TrackMd::rating, plain},
        {"comments", text, nullptr, &TrackMd::comments, plain},
        {"date_added", timestamp, nullptr, &TrackMd::date_added, plain},
        {"last_played", timestamp, nullptr, &TrackMd::last_played, plain},
        {"times_played", count, nullptr, &TrackMd::times_played, plain},
        {"cue_point", timestamp, nullptr, &TrackMd::cue_point, unsignedOnUpdate},
        {"rc_mixes", count, nullptr, &TrackMd::rc_mixes, plain},
        {"bpm", "REAL", nullptr, &TrackMd::bpm, plain},
        {"label", text, nullptr, &TrackMd::label, plain},
        {"track_flags", count, "0", &TrackMd::track_flags, plain},
        {"global_id", text, nullptr, &TrackMd::global_id, plain},
        {"loop_in", timestamp, nullptr, &TrackMd::loop_in, unsignedOnUpdate},
        {"loop_out", timestamp, nullptr, &TrackMd::loop_out, unsignedOnUpdate},
        {"structured_ct", "VARCHAR(511)", nullptr, &TrackMd::structured_ct, content},
        {"ind_title", shortText, nullptr, &TrackMd::title, indexText},
        {"ind_artist", shortText, nullptr, &TrackMd::artist, indexText},
        {"ind_album", shortText, nullptr, &TrackMd::album, indexText},
        {"ind_genre", shortText, nullptr, &TrackMd::genre, indexText},
        {"ind_bpm", "INTEGER", nullptr, &TrackMd::ind_bpm, indexTempo},
        {"discid", text, nullptr, &TrackMd::discid, plain},
        {"producer", text, nullptr, &TrackMd::producer, plain},
        {"remixer", text, nullptr, &TrackMd::remixer, plain},
        {"key", "VARCHAR(4)", nullptr, &TrackMd::key, plain},
        {"number_of_tracks", smallNumber, nullptr, &TrackMd::number_of_tracks, plain},
        {"disc_number", smallNumber, nullptr, &TrackMd::disc_number, plain},
        {"number_of_discs", smallNumber, nullptr, &TrackMd::number_of_discs, plain},
        {"date_modified", timestamp, nullptr, &TrackMd::date_modified, plain},
        {"modified_by_ed", shortText, nullptr, &TrackMd::modified_by_ed, plain},
        {"analyzed_by_ed", shortText, nullptr, &TrackMd::analyzed_by_ed, plain},
        {"analysis_ver", "INTEGER", nullptr, &TrackMd::analysis_ver, low32OnInsert},
    }};
    return columns;
}

// The column must be from 0 to 45, as the index is not checked.
int indexTextColumnOf(int column)
{
    const auto& columns = trackColumnTable();
    // An index text shares its member with its source, so without this test ind_title would be
    // found as its own index.
    if (columns[size_t(column)].form == indexText)
        return -1;
    // Two fields are equal when they hold the same kind of member pointer and point to the same
    // member. Title, column 3, thus finds ind_title, column 30. For bpm the result is -1, because
    // ind_bpm has the form indexTempo and a member of its own.
    for (size_t index = 0; index < columns.size(); ++index)
        if (columns[index].form == indexText && columns[index].field == columns[size_t(column)].field)
            return int(index);
    return -1;
}
