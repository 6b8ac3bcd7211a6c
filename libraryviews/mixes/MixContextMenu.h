#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MusicRepository;

// The right-click menu of the computer mix table and what its rating items do.
namespace MixMenuItem
{
// Items 1 to 6 set the rating 0 to 5 (the item id - 1).
inline constexpr int firstRating = 1;
inline constexpr int lastRating = 6;
inline constexpr int getInfo = 7;
inline constexpr int exportMix = 8;
inline constexpr int deleteFromLibrary = 10;
} // namespace MixMenuItem

// The rating sub-menu, the information, the export (greyed out while an export runs) and deleting,
// with translated texts.
juce::PopupMenu makeMixContextMenu(bool exportRunning);

// Sets the rating of every mix under one write lock and in one transaction (each record's
// date_modified changes with it), then flushes the library.
void setMixRatings(MusicRepository& repository, const std::vector<juce::int64>& mixIds, int rating);
