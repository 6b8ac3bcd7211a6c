#pragma once

#include "musicdb/repository/MusicRepository.h"

// Mix rows that the mix flows read or copy besides the repository's own operations.

// The largest number over every mix named prefix + number + suffix; 0 when none parses.
unsigned getLargestMixNameNumber(MusicRepository& repository, const MusicRepository::AnyLock&,
                                 const juce::String& prefix, const juce::String& suffix);

// A new miximages row holding the same data as imageId's; its id (0 when imageId has no row).
// Takes the write lock; throws on a read-only repository and on statement failures.
int copyMixImage(MusicRepository& repository, int imageId);
