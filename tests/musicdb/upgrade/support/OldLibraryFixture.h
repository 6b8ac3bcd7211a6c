#pragma once

#include "musicdb/repository/MusicRepository.h"
#include "musicdb/upgrade/IConvert.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <gtest/gtest.h>

#include <vector>

// One call of the upgrade's progress sink.
struct ProgressCall
{
    int current = 0;
    int total = 0;
    juce::String title;
    juce::String text;
    bool operator==(const ProgressCall&) const = default;
};

struct RecordingConvert : tl::IConvert
{
    void progress(int current, int total, const juce::String& title, const juce::String& text) override
    {
        calls.push_back({current, total, title, text});
    }
    std::vector<ProgressCall> calls;
};

// A track of the older test libraries.
struct OldTrack
{
    const char* fileName;
    const char* title;
    const char* artist;
    const char* album;
    const char* genre;
    double bpm;
    int flags;
    int sampleRate;
    int playTime;
    const char* content; // the structured content, empty for none
    int fileSize;        // of its audio file; 0: no file
};

// An older library in a folder of the test's own: "music.db" with three tracks, two mixes (one dated
// "12 Mar 2008 14.30", one with a date that does not parse; their documents, of 200 and 95.5
// seconds, as XML text with an automated tool holding a switched-off delay, a delay that is on and
// a switched-off reverb) and two cases, and audio files for the tracks that have them. Computer libraries name the audio files by full path, device libraries by
// "/vrdb_tracks/" and the file name.
class OldLibraryFixture : public testing::Test
{
protected:
    OldLibraryFixture();

    static const std::vector<OldTrack>& tracks();

    // Makes the library at a version; further statements run on it after the rows went in.
    void makeLibrary(int version, bool isDevice = false, const juce::StringArray& furtherStatements = {});
    MusicRepository::UpgradeResult upgrade(bool isDevice = false);
    juce::String locationOf(const OldTrack& track, bool isDevice) const;
    std::string tool(const std::string& sql) const { return sqliteToolQuery(databaseFile.getFullPathName().toStdString(), sql); }

    juce::File folder;
    juce::File databaseFile;
    juce::File audioFolder;
    juce::File deviceFolder; // ends with a separator when passed to the upgrade
    RecordingConvert sink;
};
