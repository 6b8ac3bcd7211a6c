#pragma once

#include "exchange/mep7000/BrowseLists.h"
#include "exchange/mep7000/LibraryExport.h"
#include "musicdb/database/DatabaseFile.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

// A connected device (a folder volume) with a new, current device library opened by the holder, and
// the independent reader of the player's library files.
class Mep7000Fixture : public DeviceFixture
{
protected:
    juce::File root = mountFreshDevice();
    MusicRepository& library = openDeviceLibrary();

    ~Mep7000Fixture() override { mep7000::setBrowseListsProbe({}); }

    // The volume of an earlier test in this process is emptied first.
    juce::File mountFreshDevice()
    {
        volumeFolder("player").deleteRecursively();
        return mountDevice("player");
    }

    static MusicRepository& openDeviceLibrary()
    {
        DatabaseFile::open(RepositoryHolder::getDeviceMusicDbPath(), MusicRepository::libraryFlags).reset();
        return *RepositoryHolder::getDeviceRepository();
    }

public:
    struct Track
    {
        std::string location, title, artist, album, genre; // UTF-8
        int trackNumber = 0;
        float bpm = 0.0f;
        int fileSize = 0;
    };

protected:

    void addTracks(const std::vector<Track>& tracks)
    {
        ScopedTransaction transaction(library);
        for (const auto& track : tracks)
        {
            tl::TrackMd record;
            record.location = juce::String::fromUTF8(track.location.c_str());
            record.title = juce::String::fromUTF8(track.title.c_str());
            record.artist = juce::String::fromUTF8(track.artist.c_str());
            record.album = juce::String::fromUTF8(track.album.c_str());
            record.genre = juce::String::fromUTF8(track.genre.c_str());
            record.track_number = track.trackNumber;
            record.bpm = track.bpm;
            record.file_size = track.fileSize;
            library.insertTrack(transaction, record);
        }
        transaction.commit();
    }

    juce::File libraryFolder() const { return mep7000::getLibraryFolder(root); }
    juce::File libraryFile(const char* name) const { return libraryFolder().getChildFile(name); }

    // What the reader found in the library folder; its layout errors fail the test.
    juce::var readLibrary(const juce::String& locale = "en_US") const
    {
        const auto reader = juce::File(VANTRELLE_TEST_SOURCE_DIR).getChildFile("exchange/mep7000/read_mep_library.py");
        const auto output = runTool("python3", {reader.getFullPathName().toStdString(),
                                                libraryFolder().getFullPathName().toStdString(),
                                                locale.toStdString()});
        const auto found = juce::JSON::parse(juce::String::fromUTF8(output.c_str()));
        EXPECT_EQ(juce::JSON::toString(found["errors"], true), "[]");
        return found;
    }

    // The titles of track indices of the reader's answer, joined by "|" ("One|Two").
    static juce::String titlesOf(const juce::var& found, const juce::var& indices)
    {
        juce::StringArray titles;
        for (const auto& index : *indices.getArray())
            titles.add(found["tracks"][static_cast<int>(index)]["texts"][3]["text"].toString());
        return titles.joinIntoString("|");
    }

    // A JSON array of numbers as text ("[1, 2]"), for comparisons that print well.
    static juce::String listText(const juce::var& list) { return juce::JSON::toString(list, true); }
};
