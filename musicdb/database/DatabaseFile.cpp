/*
 * Opens a music database with its schema prepared, or looks at a file's version through a
 * short-lived connection.
 */
#include "musicdb/database/DatabaseFile.h"

#include "musicdb/database/MusicSchema.h"

std::unique_ptr<MusicDatabase> DatabaseFile::open(const juce::String& path, int flags)
{
    auto database = std::make_unique<MusicDatabase>(path, flags);
    MusicSchema::prepare(*database);
    return database;
}

bool DatabaseFile::exists(const juce::String& path)
{
    return juce::File(path).exists();
}

int DatabaseFile::getVersion(const juce::String& path)
{
    if (!exists(path))
        return MusicSchema::currentVersion;
    return MusicDatabase(path).getVersion();
}

bool DatabaseFile::isCurrentVersion(const juce::String& path)
{
    // The existence check is needed because getVersion reports the current version for a missing
    // file too.
    return exists(path) && getVersion(path) == MusicSchema::currentVersion;
}
