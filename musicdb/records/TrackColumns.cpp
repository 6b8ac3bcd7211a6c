/*
 * Copies chosen fields between track records and translates column codes into names. Both go
 * through the column tables, where a code's entry is at code plus one because entry 0 is the key.
 */
#include "musicdb/records/TrackColumns.h"

#include "musicdb/database/SchemaTables.h"
#include "musicdb/records/TrackColumnTable.h"

namespace
{
constexpr std::uint64_t indexColumnBits = trackColumnBit(TrackColumn::ind_title)
                                          | trackColumnBit(TrackColumn::ind_artist)
                                          | trackColumnBit(TrackColumn::ind_album)
                                          | trackColumnBit(TrackColumn::ind_genre)
                                          | trackColumnBit(TrackColumn::ind_bpm);

// Columns that record the track's life in the library rather than describe its music.
constexpr std::uint64_t nonMetadataBits =
    indexColumnBits | trackColumnBit(TrackColumn::location) | trackColumnBit(TrackColumn::date_added)
    | trackColumnBit(TrackColumn::last_played) | trackColumnBit(TrackColumn::times_played)
    | trackColumnBit(TrackColumn::track_flags) | trackColumnBit(TrackColumn::global_id)
    | trackColumnBit(TrackColumn::structured_ct) | trackColumnBit(TrackColumn::discid)
    | trackColumnBit(TrackColumn::date_modified);

// The count is 45, so this sets bits 0 to 44 and drops higher bits from a caller's mask.
constexpr std::uint64_t allColumnBits = trackColumnBit(TrackColumn::count) - 1;
} // namespace

int indexBpm(float bpm)
{
    return static_cast<int>(static_cast<double>(bpm) * 0.1) * 10;
}

bool copyTrackColumns(tl::TrackMd& dst, const tl::TrackMd& src, std::uint64_t mask)
{
    // The index bits have to go: the table gives ind_title the member title, so its bit would
    // otherwise overwrite the title itself.
    const std::uint64_t copied = mask & allColumnBits & ~indexColumnBits;
    for (int code = 0; code < TrackColumn::count; ++code)
    {
        if ((copied & trackColumnBit(code)) == 0)
            continue;
        // The key's empty entry is never reached here, but the visitor must compile for
        // std::monostate too.
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                    dst.*member = src.*member;
            },
            trackColumnTable()[size_t(code + 1)].field);
    }
    if (copied & trackColumnBit(TrackColumn::bpm))
        dst.ind_bpm = indexBpm(dst.bpm);
    // A mask with only location gives false; location and title together give true.
    return (copied & ~nonMetadataBits) != 0;
}

juce::String trackColumnName(int code)
{
    // A code outside the table makes at() throw std::out_of_range; code -1 gives track_id.
    return trackColumnTable().at(size_t(code + 1)).name;
}

juce::String mixColumnName(int code)
{
    return mixesColumns.at(code + 1).name;
}

juce::String caseColumnName(int code)
{
    return casesColumns.at(code + 1).name;
}
