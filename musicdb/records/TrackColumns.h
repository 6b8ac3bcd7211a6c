#pragma once

#include "musicdb/records/TrackMd.h"

#include <cstdint>

// Column codes: the column number in its table minus one, so code 0 is the first column after
// the key. Bit n of a track column mask stands for track column code n.
namespace TrackColumn
{
enum Code : int
{
    artist, album_artist, title, composer, album, track_number, year, genre, is_part_of_c,
    location, format, bit_rate, sample_rate, file_size, play_time_secs, rating, comments,
    date_added, last_played, times_played, cue_point, rc_mixes, bpm, label, track_flags,
    global_id, loop_in, loop_out, structured_ct, ind_title, ind_artist, ind_album, ind_genre,
    ind_bpm, discid, producer, remixer, key, number_of_tracks, disc_number, number_of_discs,
    date_modified, modified_by_ed, analyzed_by_ed, analysis_ver,
    count
};
}

constexpr std::uint64_t trackColumnBit(int code) { return std::uint64_t(1) << code; }

// The tempo index: bpm truncated to a multiple of 10 (128.7 gives 120).
int indexBpm(float bpm);

// Copies every field whose bit is set in mask; the bpm bit also sets ind_bpm and the index bits
// copy nothing. True when a metadata column was selected: the caller then stamps the editor id
// and the modification time.
bool copyTrackColumns(tl::TrackMd& dst, const tl::TrackMd& src, std::uint64_t mask);

juce::String trackColumnName(int code);
juce::String mixColumnName(int code);
juce::String caseColumnName(int code);
