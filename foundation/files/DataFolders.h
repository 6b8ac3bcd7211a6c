#pragma once

#include <juce_core/juce_core.h>

// The per-user data folders: below the user data root, the folder "Zembra" and in it "Vantrelle".
// Nothing here creates a folder.

// Kinds of data folder (the cache-file kinds are the first two).
enum DataFolderKind
{
    structuredContentFolder = 0, // "str": analysis-result cache files
    peakCacheFolder = 1,         // "PeakCache": waveform peak files
    musicFolder = 2,             // "Music": reserved, nothing stores files there
    logsFolder = 3               // "Logs": log files
};

// The path text of name inside the data root ("music.db" gives the computer music database); an
// empty name gives the root itself with a trailing separator.
juce::String getDataFolderFile(const juce::String& name);

// The data folder of a kind, or an empty file for any other kind.
juce::File getDataFolder(int kind);

// The full path text of getDataFolder(kind): empty for an unknown kind.
juce::String getDataFolderPath(int kind);
