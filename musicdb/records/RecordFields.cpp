/*
 * Lists the record member for each column of mixes and cases, with the array index as the column
 * number, so entry 5 of mixFields is mix_image. The std::monostate entries at 0 and 4 must stay,
 * or every later member would shift to a wrong column. Both arrays are built on first use and then
 * shared.
 */
#include "musicdb/records/RecordFields.h"

using tl::CaseMd;
using tl::MixMd;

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
