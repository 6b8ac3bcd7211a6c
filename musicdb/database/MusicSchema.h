#pragma once

#include <juce_core/juce_core.h>

class MusicDatabase;

// Schema version 677 of a music database file and the check that refuses every other version.
// The repository forwards its schema operations here.
struct MusicSchema
{
    static constexpr int currentVersion = 677;

    // Sets the version, creates the seven tables and three indexes; one transaction.
    static void createSchema(MusicDatabase& database);
    // Throws tl::DbTooOldException below 677 and tl::DbTooNewException above it.
    static void checkVersion(MusicDatabase& database);

    static bool databaseExists(const juce::String& path);
    // 677 for a missing file (it will be created current), else the file's user_version.
    static int getFileVersion(const juce::String& path);
    static bool isCurrentVersion(const juce::String& path);
};
