#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
// One row of `cases` without its key and its document blob.
struct CaseMd
{
    juce::String name;
    juce::int64 date_created = 0;
    int times_played = 0;
    int image_id = 0;
    juce::String genre;
    int year = 0;
    int rating = 0;
    juce::String producer;
    juce::String remixer;
    int play_time_secs = 0;
    juce::int64 last_played = 0;
    juce::int64 date_modified = 0;
    juce::String comments;
    juce::String creator_id;
};
} // namespace tl
