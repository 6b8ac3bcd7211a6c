#pragma once

#include "musicdb/database/MusicDatabase.h"

#include <memory>

// A music database file seen from outside: opened as the libraries open it, or asked its version.
struct DatabaseFile
{
    // Opens for a repository and creates or checks the schema; throws std::exception,
    // tl::DbTooOldException or tl::DbTooNewException, leaving no connection open.
    static std::unique_ptr<MusicDatabase> open(const juce::String& path, int flags);

    static bool exists(const juce::String& path);
    // 677 for a missing file (it will be created current), else the file's user_version.
    static int getVersion(const juce::String& path);
    static bool isCurrentVersion(const juce::String& path);
};
