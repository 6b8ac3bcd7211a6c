#pragma once

#include <juce_core/juce_core.h>

class MusicDatabase;

// Schema version 677 of a music database file and the check that refuses every other version.
struct MusicSchema
{
    static constexpr int currentVersion = 677;

    // Creates the schema of a new file, or checks the version of an existing one.
    static void prepare(MusicDatabase& database);
    // Sets the version, creates the seven tables and three indexes; one transaction.
    static void createSchema(MusicDatabase& database);
    // Throws tl::DbTooOldException below 677 and tl::DbTooNewException above it.
    static void checkVersion(MusicDatabase& database);
};
