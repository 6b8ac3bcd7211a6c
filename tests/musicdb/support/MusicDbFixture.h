#pragma once

#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/ScopedTransaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A new music database file in the test's own HOME, with helpers to add rows and read ids back.
class MusicDbFixture : public testing::Test
{
protected:
    MusicDbFixture();

    juce::int64 addTrack(const tl::TrackMd& record);
    // Runs a statement and collects column 0 of every row as a number.
    std::vector<juce::int64> queryIds(const juce::String& sql);
    // Runs statements in a committed transaction.
    void execute(const juce::String& sql);
    std::string databaseFile() const { return path.toStdString(); }

    // A record with every number filled, as the program's importers make them.
    static tl::TrackMd makeTrack(const juce::String& title, const juce::String& artist = "Artist");

    juce::String path;
    std::unique_ptr<MusicDatabase> database;
};
