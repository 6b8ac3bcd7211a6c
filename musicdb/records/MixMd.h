#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
// One row of `mixes` without its key and its document blob.
struct MixMd
{
    juce::String name;
    juce::int64 date_created = 0;
    int times_played = 0;
    int mix_image = 0;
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
    juce::String preview_markers;
};
} // namespace tl
