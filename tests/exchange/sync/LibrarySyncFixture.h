#pragma once

#include "exchange/helpers/MixTracks.h"
#include "exchange/helpers/TrackFiles.h"
#include "exchange/sync/TrackLibrarySyncer.h"
#include "exchange/trackops/DeviceUnreferencedFilesDeleter.h"
#include "exchange/trackops/TrackOperations.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/exchange/support/FreshComputerLibrary.h"
#include "tests/exchange/support/StoredMix.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/support/ToolRunner.h"

// A computer library and a device volume (a folder entered in the test's mount table, holding an empty
// device library), the progress panel a recording one. Tracks are short sox files, analysed, each with
// its structured content in the computer's cache file.
class LibrarySyncFixture : public DeviceFixture
{
protected:
    FreshComputerLibrary fresh;
    RecordingProgressPool pool;
    juce::File root;
    MusicRepository* computer = nullptr;
    MusicRepository* device = nullptr;
    TrackLibrarySyncer& syncer = *TrackLibrarySyncer::getInstance();

    LibrarySyncFixture()
    {
        makeLink(); // the fresh library's holder learns the device link again
        juce::MessageManager::getInstance(); // this thread is the message thread
        const juce::String name = testing::UnitTest::GetInstance()->current_test_info()->name();
        volumeFolder(name).deleteRecursively(); // a repeated test starts on an empty device
        root = mountDevice(name);
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
            juce::File(VANTRELLE_TEST_SOURCE_DIR).getSiblingFile("Resources/languages/English.txt"), false));
        DatabaseFile::open(RepositoryHolder::getDeviceMusicDbPath(), MusicRepository::libraryFlags).reset();
        computer = RepositoryHolder::getComputerRepository();
        device = RepositoryHolder::getDeviceRepository();
        VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
    }
    ~LibrarySyncFixture() override
    {
        TrackLibrarySyncer::deleteInstance();
        TrackOperations::deleteInstance();
        DeviceUnreferencedFilesDeleter::deleteInstance();
        VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
        RepositoryHolder::closeDeviceRepository();
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    // A sox sine of the seconds at folder/name (below the test's own folder).
    juce::File makeAudio(const juce::String& relativePath, double seconds = 0.2, int frequency = 440)
    {
        const auto file = fresh.folder.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        runTool("sox", {"-n", "-r", "44100", "-c", "2", file.getFullPathName().toStdString(), "synth",
                        juce::String(seconds).toStdString(), "sine", std::to_string(frequency)});
        return file;
    }

    static juce::String structuredContentOf(const juce::String& title)
    {
        return "<TrackAnalysedData title=\"" + title + "\"/>";
    }

    // An analysed computer track of the file, without global id, its analysis in the cache file.
    juce::int64 addAnalysedTrack(const juce::File& file, const juce::String& title)
    {
        tl::TrackMd track;
        track.title = title;
        track.artist = title + " artist";
        track.album = title + " album";
        track.genre = "House";
        track.location = file.getFullPathName();
        track.file_size = int(file.getSize());
        track.format = "WAV";
        track.play_time_secs = 1;
        track.bpm = 126.5f;
        track.rating = 3;
        track.date_added = 1700000000000;
        track.last_played = 1700000100000;
        track.times_played = 4;
        track.cue_point = 2205;
        track.track_flags = trackflags::analysed;
        track.analyzed_by_ed = "editor-1";
        track.analysis_ver = 3;
        ScopedTransaction transaction(*computer);
        const auto id = computer->insertTrack(transaction, track);
        transaction.commit();
        const juce::File cacheFile(getCacheFilePath(0, track.location, 0));
        cacheFile.getParentDirectory().createDirectory();
        cacheFile.replaceWithText(structuredContentOf(title));
        return id;
    }

    std::vector<juce::int64> addAnalysedTracks(int count)
    {
        std::vector<juce::int64> ids;
        for (int n = 1; n <= count; ++n)
            ids.push_back(addAnalysedTrack(makeAudio("music/track" + juce::String(n) + ".wav", 0.2, 300 + 100 * n),
                                           "Track " + juce::String(n)));
        return ids;
    }

    // Changes the columns in mask of the computer track to those of its row after change.
    void changeComputerTrack(juce::int64 id, std::uint64_t mask, const std::function<void(tl::TrackMd&)>& change)
    {
        const MusicRepository::WriteLock lock(*computer);
        auto record = *computer->getTrack(lock, id, false);
        change(record);
        computer->updateTrack(lock, id, record, mask, true);
    }

    std::string deviceQuery(const std::string& sql)
    {
        device->flush();
        return sqliteToolQuery(RepositoryHolder::getDeviceMusicDbPath().toStdString(), sql);
    }
    std::string computerQuery(const std::string& sql)
    {
        computer->flush();
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }

    // Lets the message thread run until the synchronisation has ended.
    void waitUntilIdle()
    {
        ASSERT_TRUE(runMessagesUntil([this] { return !syncer.isSyncing(); }, 30000));
    }

    static AudioClip& addClip(MixDocument& document, juce::int64 trackId, double start, double length)
    {
        auto& clip = addClipOfTrack(document, trackId);
        clip.setStart(start, false, false, false);
        clip.setLength(length);
        return clip;
    }

    // A mix of the library named name, one clip per track in a row of 44100-frame clips.
    static juce::int64 storeMix(MusicRepository& library, const juce::String& name, const std::vector<juce::int64>& trackIds)
    {
        MixDocument document("origin");
        for (size_t index = 0; index < trackIds.size(); ++index)
            addClip(document, trackIds[index], 44100.0 * double(index), 44100.0);
        return storeMixDocument(library, document, name);
    }

    // The stored mix's clips as "library id|file path" in clip order.
    static std::vector<std::string> clipsOf(MusicRepository& library, juce::int64 mixId)
    {
        MixDocument document({});
        {
            const MusicRepository::ReadLock lock(library);
            const ScopedTransaction transaction(library);
            const auto blob = library.openMixContentBlob(lock, transaction, mixId);
            EXPECT_EQ(document.loadFromBlob(*blob), "");
        }
        std::vector<std::string> clips;
        for (auto* clip : collectAudioClips(document))
            clips.push_back(juce::String(clip->getLocalContext().getLibraryId()).toStdString() + "|"
                            + clip->getFilePath().toStdString());
        return clips;
    }

    static bool sameBytes(const juce::File& a, const juce::File& b)
    {
        return runToolQuietly("cmp", {a.getFullPathName().toStdString(), b.getFullPathName().toStdString()});
    }
};
