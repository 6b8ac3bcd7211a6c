#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MusicRepository;

// The right-click menu of the computer track table and what its rating items do.
namespace TrackMenuItem
{
// Items 1 to 6 set the rating 0 to 5 (the item id - 1).
inline constexpr int firstRating = 1;
inline constexpr int lastRating = 6;
inline constexpr int getInfo = 7;
inline constexpr int showInExplorer = 8;
inline constexpr int analyseNow = 9;
inline constexpr int deleteFromLibrary = 10;
} // namespace TrackMenuItem

// The menu for selectedCount selected tracks: the rating sub-menu, the information, revealing the
// file (only for exactly one track), analysing (unless left out) and deleting (titled from
// deleteItemKey), with translated texts.
juce::PopupMenu makeTrackContextMenu(size_t selectedCount, const juce::String& deleteItemKey = "delete_from_library",
                                     bool withAnalyseItem = true);

// Sets the rating of each track that the library still knows under its write lock (the rating column
// only), then flushes the library.
void setTrackRatings(MusicRepository& repository, const std::vector<juce::int64>& trackIds, int rating);
