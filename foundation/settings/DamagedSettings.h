#pragma once

#include <juce_core/juce_core.h>

// A settings file that cannot be read is kept, never overwritten: the program starts with the
// defaults and rewrites the file, so the damaged one is moved aside first for the user to mend.
namespace settings
{
// Why the file cannot be given to JUCE's reader; empty when it can, or when it is missing. A FIFO,
// device or folder in its place is not opened (reading a FIFO blocks until someone writes to it); a
// text nested deeper than any settings file is refused before JUCE's recursive parser sees it.
juce::String settingsReadRefusal(const juce::File& file);

// Moves the file (whatever kind of entry it is) to "<name>.damaged-<yyyy-mm-dd>" beside it, numbered
// when that name is taken; returns the new path, or an empty file when the move failed.
juce::File keepDamagedSettingsAside(const juce::File& file, const juce::Time& now);
} // namespace settings
