#pragma once

#include "musicdb/repository/MusicRepository.h"

#include <juce_graphics/juce_graphics.h>

// A mix's sleeve picture as the library stores it: a row of miximages whose data is the base-64 text
// (juce::MemoryBlock's form) of a PNG file. Reads the row under the caller's lock and a transaction of
// its own and answers the picture, or an invalid image when there is no such row or its text or image
// does not decode (a damaged byte count allocates nothing).
juce::Image loadStoredSleevePicture(MusicRepository& library, const MusicRepository::AnyLock& lock, int imageId);
