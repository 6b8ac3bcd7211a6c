#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
// One row of `tracks` without its key and the four derived index texts. Numbers start at zero;
// whoever creates a record fills every number before it is written. Times are milliseconds since
// 1970-01-01 UTC.
struct TrackMd
{
    juce::String artist;
    juce::String album_artist;
    juce::String title;
    juce::String composer;
    juce::String album;
    int track_number = 0;
    int year = 0;
    juce::String genre;
    bool is_part_of_c = false;
    juce::String location;
    juce::String discid;
    juce::String format;
    int bit_rate = 0;
    int sample_rate = 0;
    int file_size = 0;
    int play_time_secs = 0;
    int rating = 0;
    juce::String comments;
    juce::int64 date_added = 0;
    juce::int64 last_played = 0;
    int times_played = 0;
    juce::int64 cue_point = 0;
    int rc_mixes = 0;
    float bpm = 0.0f;
    juce::String label;
    int track_flags = 0;
    juce::String global_id;
    juce::int64 loop_in = 0;
    juce::int64 loop_out = 0;
    juce::String structured_ct;
    int ind_bpm = 0;
    juce::String producer;
    juce::String remixer;
    juce::String key;
    int number_of_tracks = 0;
    int disc_number = 0;
    int number_of_discs = 0;
    juce::int64 date_modified = 0;
    juce::String modified_by_ed;
    juce::String analyzed_by_ed;
    juce::int64 analysis_ver = 0;
};
} // namespace tl
