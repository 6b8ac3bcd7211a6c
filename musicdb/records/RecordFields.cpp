#include "musicdb/records/RecordFields.h"

using tl::CaseMd;
using tl::MixMd;
using tl::TrackMd;

const std::array<RecordField<TrackMd>, 46>& trackFields()
{
    // The four ind_ texts (30-33) are derived from their source columns and never read back;
    // ind_bpm (34) is kept so that copying a tempo can carry it.
    static const std::array<RecordField<TrackMd>, 46> fields{
        std::monostate{},      &TrackMd::artist,         &TrackMd::album_artist,   &TrackMd::title,
        &TrackMd::composer,    &TrackMd::album,          &TrackMd::track_number,   &TrackMd::year,
        &TrackMd::genre,       &TrackMd::is_part_of_c,   &TrackMd::location,       &TrackMd::format,
        &TrackMd::bit_rate,    &TrackMd::sample_rate,    &TrackMd::file_size,      &TrackMd::play_time_secs,
        &TrackMd::rating,      &TrackMd::comments,       &TrackMd::date_added,     &TrackMd::last_played,
        &TrackMd::times_played, &TrackMd::cue_point,     &TrackMd::rc_mixes,       &TrackMd::bpm,
        &TrackMd::label,       &TrackMd::track_flags,    &TrackMd::global_id,      &TrackMd::loop_in,
        &TrackMd::loop_out,    &TrackMd::structured_ct,  std::monostate{},         std::monostate{},
        std::monostate{},      std::monostate{},         &TrackMd::ind_bpm,        &TrackMd::discid,
        &TrackMd::producer,    &TrackMd::remixer,        &TrackMd::key,            &TrackMd::number_of_tracks,
        &TrackMd::disc_number, &TrackMd::number_of_discs, &TrackMd::date_modified, &TrackMd::modified_by_ed,
        &TrackMd::analyzed_by_ed, &TrackMd::analysis_ver};
    return fields;
}

const std::array<RecordField<MixMd>, 17>& mixFields()
{
    static const std::array<RecordField<MixMd>, 17> fields{
        std::monostate{},     &MixMd::name,     &MixMd::date_created,   &MixMd::times_played,
        std::monostate{},     &MixMd::mix_image, &MixMd::genre,         &MixMd::year,
        &MixMd::rating,       &MixMd::producer, &MixMd::remixer,        &MixMd::play_time_secs,
        &MixMd::last_played,  &MixMd::date_modified, &MixMd::comments,  &MixMd::creator_id,
        &MixMd::preview_markers};
    return fields;
}

const std::array<RecordField<CaseMd>, 16>& caseFields()
{
    static const std::array<RecordField<CaseMd>, 16> fields{
        std::monostate{},      &CaseMd::name,     &CaseMd::date_created,  &CaseMd::times_played,
        std::monostate{},      &CaseMd::image_id, &CaseMd::genre,         &CaseMd::year,
        &CaseMd::rating,       &CaseMd::producer, &CaseMd::remixer,       &CaseMd::play_time_secs,
        &CaseMd::last_played,  &CaseMd::date_modified, &CaseMd::comments, &CaseMd::creator_id};
    return fields;
}
