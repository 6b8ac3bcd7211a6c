#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Where the structured content of a track goes when the upgrade moves it out of the database, and
// how it is written there.

// The device folder followed by the location without its "/vrdb_tracks/"; nothing (and a log line)
// when that path leads out of the device folder, as a location read from the device may ask.
std::optional<juce::File> deviceContentFile(const juce::String& deviceFolder, const juce::String& location);

// The analysis cache file of the audio file at location, named from the file's current size.
std::optional<juce::File> computerContentFile(const juce::String& location);

// Appends the content as UTF-8 and one zero byte, creating the file and its folders when missing; a
// file that cannot be opened gets nothing.
void appendContent(const juce::File& file, const juce::String& content);
