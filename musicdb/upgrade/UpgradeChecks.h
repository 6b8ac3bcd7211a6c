#pragma once

#include "musicdb/database/MusicDatabase.h"

// What the upgrade makes sure of before its first step, so that a file it cannot finish is refused
// as it is instead of being half changed: each throws tl::DbUpgradeException naming the cause.

// The file can be written: a read-only file opens without complaint and fails only at the first write.
void refuseReadOnlyFile(MusicDatabase& database, const juce::String& path);

// SQLite's integrity check finds nothing: a damaged page or index would be carried into the upgraded
// file, or make its compaction fail after the steps were committed.
void refuseDamagedFile(MusicDatabase& database, const juce::String& path);
