#pragma once

#include "musicdb/repository/MusicRepository.h"

#include <string>
#include <vector>

namespace mep7000
{
// The browse categories of the library files, in file order.
enum Category
{
    genreCategory = 0,
    artistCategory = 1,
    albumCategory = 2,
    titleCategory = 3,
};

// The group levels of a browse index: albums, artists (without a leading "The ") and genres.
enum GroupLevel
{
    albumLevel = 0,
    artistLevel = 1,
    genreLevel = 2,
};

// The exported tracks' sort keys under the locale's collator (numeric ordering on, case level off,
// the Japanese settings for "ja_JP"), each read once from the repository. Comparing two keys gives
// the collator's own comparison of the two texts.
class TrackOrders
{
public:
    // Throws std::runtime_error when no collator opens for the locale.
    TrackOrders(MusicRepository& repository, const std::vector<juce::int64>& exported, const juce::String& locale);

    // Track indices (positions in the export) in the category's order:
    // album: album, then numbered tracks ascending before unnumbered ones, then title;
    // artist: artist without a leading "The " (case-sensitive), then the album order;
    // genre: genre, then the artist order; title: title only.
    // A track that did not load is ordered against any other by id.
    std::vector<int> sorted(Category category) const;
    // Whether two tracks differ at a group level under the collator.
    bool differ(int first, int second, GroupLevel level) const;
    int size() const { return static_cast<int>(tracks.size()); }

private:
    struct Track
    {
        juce::int64 id = 0;
        bool loaded = false;
        unsigned trackNumber = 0;
        std::string keys[3]; // per group level
        std::string title;
    };

    int compareAlbums(const Track& a, const Track& b) const;

    std::vector<Track> tracks;
};

// The artist as browsed: without a leading "The " (exactly so, case-sensitive).
juce::String artistWithoutArticle(const juce::String& artist);
} // namespace mep7000
