#include "musicdb/database/RowReaders.h"

#include "musicdb/database/FieldText.h"

namespace
{
constexpr int structuredContentColumn = 29;
constexpr int firstIndexColumn = 30;
constexpr int lastIndexColumn = 34;

// Fills the record from columns 1 up to the record's last column; column 0 is the key.
template <typename Record, size_t fieldCount>
void readRecord(Record& record, const std::array<RecordField<Record>, fieldCount>& fields, int columnCount,
                char** texts)
{
    for (int column = 1; column < std::min(columnCount, static_cast<int>(fieldCount)); ++column)
        readFieldText(record, fields[column], texts[column]);
}

void readTrack(tl::TrackMd& record, bool withContent, int columnCount, char** texts)
{
    const auto& fields = trackFields();
    for (int column = 1; column < std::min(columnCount, static_cast<int>(fields.size())); ++column)
    {
        const bool indexColumn = column >= firstIndexColumn && column <= lastIndexColumn;
        if (indexColumn || (column == structuredContentColumn && !withContent))
            continue;
        readFieldText(record, fields[column], texts[column]);
    }
}
} // namespace

const char* const trackColumnsWithoutContent =
    "track_id, artist, album_artist, title, composer, album, track_number, year, genre, is_part_of_c, "
    "location, format, bit_rate, sample_rate, file_size, play_time_secs, rating, comments, date_added, "
    "last_played, times_played, cue_point, rc_mixes, bpm, label, track_flags, global_id, loop_in, loop_out, "
    "ind_title, ind_artist, ind_album, ind_genre, ind_bpm, NULL, discid, producer, remixer, key, "
    "number_of_tracks, disc_number, number_of_discs, date_modified, modified_by_ed, analyzed_by_ed, "
    "analysis_ver";

int readSingleNumber(void* number, int, char** texts, char**)
{
    *static_cast<juce::int64*>(number) = int64FromColumn(texts[0]);
    return 0;
}

int readTrackRow(void* context, int columnCount, char** texts, char**)
{
    auto& row = *static_cast<TrackRowContext*>(context);
    row.found = true;
    readTrack(row.record, row.withContent, columnCount, texts);
    return 0;
}

int readTrackToRetrieval(void* retrieval, int columnCount, char** texts, char**)
{
    tl::TrackMd record;
    readTrack(record, false, columnCount, texts);
    static_cast<tl::ITrackRetrieval*>(retrieval)->onTrack(int64FromColumn(texts[0]), record);
    return 0;
}

int readStructuredContent(void* record, int, char** texts, char**)
{
    static_cast<tl::TrackMd*>(record)->structured_ct = textFromColumn(texts[0]);
    return 0;
}

int readMixRow(void* context, int columnCount, char** texts, char**)
{
    auto& row = *static_cast<MixRowContext*>(context);
    row.found = true;
    readRecord(row.record, mixFields(), columnCount, texts);
    return 0;
}

int readCaseRow(void* record, int columnCount, char** texts, char**)
{
    readRecord(*static_cast<tl::CaseMd*>(record), caseFields(), columnCount, texts);
    return 0;
}

int readTrackMapping(void* context, int, char** texts, char**)
{
    auto& mapping = *static_cast<TrackMappingContext*>(context);
    mapping.intId = int64FromColumn(texts[0]);
    mapping.tagHash = static_cast<std::uint32_t>(int64FromColumn(texts[1]));
    mapping.locationHash = static_cast<std::uint32_t>(int64FromColumn(texts[2]));
    return 0;
}
