#pragma once

#include "libraryviews/cases/ComputerCaseLibraryComponent.h"
#include "libraryviews/cases/DeviceCaseLibraryComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/RecordingBoxesAndMenus.h"

// The program's computer library emptied of tracks and cases, with a computer case tab over it,
// boxes and menus the test answers, and sqlite3 to read the library file.
class CaseViewFixture : public TrackViewFixture
{
protected:
    CaseViewFixture()
    {
        const MusicRepository::WriteLock lock(library);
        for (const auto id : library.queryCaseIds(nullptr, {}, 0))
            library.deleteCase(lock, id);
        library.removeAllTracks(lock);
    }

    juce::int64 addCase(const juce::String& name, int rating = 0)
    {
        tl::CaseMd record;
        record.name = name;
        record.rating = rating;
        return library.insertCase(record);
    }

    // Tracks "Track 1" ... whose audio files (a few bytes) exist in the test HOME.
    std::vector<juce::int64> addTracks(int count)
    {
        std::vector<juce::int64> ids;
        const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("music");
        folder.createDirectory();
        ScopedTransaction transaction(library);
        for (int n = 1; n <= count; ++n)
        {
            tl::TrackMd track;
            track.title = "Track " + juce::String(n);
            const auto file = folder.getChildFile(track.title + ".mp3");
            file.replaceWithText("audio of " + track.title);
            track.location = file.getFullPathName();
            track.file_size = file.getSize();
            track.track_flags = 2; // analysed: the analyser leaves the library alone
            ids.push_back(library.insertTrack(transaction, track));
        }
        transaction.commit();
        return ids;
    }

    // sqlite3's answer to one statement on the computer library's file.
    static std::string tool(const std::string& sql)
    {
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }

    // A drag description of the library's kind with the source given.
    static juce::DragAndDropTarget::SourceDetails dragOf(const juce::String& description,
                                                         juce::Component* source = nullptr)
    {
        return {description, source, {10, 10}};
    }

    MusicRepository& library = *RepositoryHolder::getComputerRepository();
    RecordingBoxesAndMenus boxes;
};
