#pragma once

#include "foundation/signals/Signal.h"

#include <juce_core/juce_core.h>

// Unpacks a zip file entry by entry and reports the share done after each entry on its progress
// signal (i / count, reaching 1), on the calling thread. Entries whose path leads outside the
// target folder are refused (JUCE's check), and the unpacking stops at the first failure.
class ZipFileProgressHolder
{
public:
    lite::signals::Signal<void(double)> progress;

    // Fails without unpacking anything when the zip file is missing or unreadable.
    juce::Result uncompressTo(const juce::File& zipFile, const juce::File& targetFolder, bool overwrite);
};
