// Tracks copied from the computer library to a device volume of the test's own, judged with sqlite3,
// cmp and find.
#include "tests/exchange/sync/LibrarySyncFixture.h"

#include <gmock/gmock.h>

namespace
{
// Both helpers answer for the finished state of the device: deviceFiles is only meaningful once
// syncAndWait has returned.
class TrackSync : public LibrarySyncFixture
{
protected:
    // The device file of each device row, in row order.
    std::vector<juce::File> deviceFiles()
    {
        std::vector<juce::File> files;
        // The rows come back as text, one per line, so an empty result still needs the empty-line
        // check. Ordering by track_id lets the tests pair files[i] with the i-th track that was
        // copied.
        for (const auto& location : juce::StringArray::fromLines(deviceQuery("SELECT location FROM tracks ORDER BY track_id")))
            if (location.isNotEmpty())
                files.emplace_back(getDeviceTrackFile(location));
        return files;
    }

    // ASSERT_TRUE needs a void function and leaves only this helper when it fails: the wait is
    // then skipped and the calling test goes on to its own checks.
    void syncAndWait(const std::vector<juce::int64>& ids)
    {
        ASSERT_TRUE(syncer.syncTracks(ids));
        waitUntilIdle();
    }
};

TEST_F(TrackSync, AnalysedTracksArriveAsCopiesWithSidecarsAndRowsOfTheSameGlobalId)
{
    const auto ids = addAnalysedTracks(3);
    // No track has a global id yet, so the ids found further down were made by the sync.
    EXPECT_EQ(computerQuery("SELECT count(*) FROM tracks WHERE global_id <> ''"), "0");

    syncAndWait(ids);

    EXPECT_FALSE(syncer.isSyncing());
    ASSERT_FALSE(pool.allUpdates().empty());
    // The first update is posted before any track is done, with the number of requested tracks as
    // its total.
    EXPECT_EQ(pool.allUpdates().front().text, juce::translate("synching_progress") + " (0/3)");
    EXPECT_EQ(pool.removedTabs(), std::vector<int>({1}));
    // The GLOB pattern matches text with a character outside 0-9a-f, so NOT GLOB together with the
    // length means exactly 32 lower-case hex digits.
    EXPECT_EQ(computerQuery("SELECT count(*) FROM tracks WHERE length(global_id) = 32 AND global_id NOT GLOB '*[^0-9a-f]*'"), "3");
    // Device rows hold a path that starts at the volume's root and uses forward slashes. The
    // analysis text and the play history do not travel in the row.
    EXPECT_EQ(deviceQuery("SELECT count(*) FROM tracks WHERE location LIKE '/vrdb_tracks/%' AND instr(location, '\\') = 0"
                          " AND discid = '' AND structured_ct = '' AND last_played = -1 AND times_played = 0"),
              "3");
    // These columns must be equal on both sides. Sorting by title avoids relying on the row ids of
    // two separate databases.
    const std::string columns = "title, artist, album, genre, format, file_size, play_time_secs, bpm, rating, date_added,"
                                " cue_point, track_flags, analyzed_by_ed, analysis_ver, global_id";
    EXPECT_EQ(deviceQuery("SELECT " + columns + " FROM tracks ORDER BY title"),
              computerQuery("SELECT " + columns + " FROM tracks ORDER BY title"));

    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 3u);
    for (size_t index = 0; index < files.size(); ++index)
    {
        // Index 0 belongs to track1.wav and "Track 1", since the rows were created in the order of
        // ids.
        const auto n = juce::String(int(index) + 1);
        EXPECT_TRUE(sameBytes(files[index], fresh.folder.getChildFile("music/track" + n + ".wav"))) << files[index].getFullPathName();
        // The analysis that the row leaves out has to be in the sidecar beside the audio.
        EXPECT_EQ(juce::File(getStructuredContentSidecar(files[index].getFullPathName())).loadFileAsString(),
                  structuredContentOf("Track " + n));
        EXPECT_TRUE(files[index].getFullPathName().startsWith(getPathOnDevice()));
    }
}

TEST_F(TrackSync, SameNamesAndSizesGetNumberedNamesAndTracksThatCannotGoArePassedOver)
{
    // The same base name and size in two folders lead to the same device name, which forces the
    // clash tested below.
    const auto first = makeAudio("a/same.wav"), second = makeAudio("b/same.wav");
    const auto unanalysed = addAnalysedTrack(makeAudio("c/unanalysed.wav"), "Unanalysed");
    const auto gone = addAnalysedTrack(makeAudio("c/gone.wav"), "Gone");
    const auto offline = addAnalysedTrack(makeAudio("c/offline.wav"), "Offline");
    const auto a = addAnalysedTrack(first, "A"), b = addAnalysedTrack(second, "B");
    // Cleared flags make the track count as not analysed, although its audio exists.
    changeComputerTrack(unanalysed, trackColumnBit(TrackColumn::track_flags), [](auto& track) { track.track_flags = 0; });
    // The audio stays on disk; only the volume named in discid is absent.
    changeComputerTrack(offline, trackColumnBit(TrackColumn::discid), [](auto& track) { track.discid = "/volumes/not-here/"; });
    fresh.folder.getChildFile("c/gone.wav").deleteFile();

    // The three tracks that cannot go come first, so this also shows that passing one over does
    // not end the run.
    syncAndWait({unanalysed, gone, offline, a, b});

    EXPECT_EQ(deviceQuery("SELECT title FROM tracks ORDER BY track_id"), "A\nB");
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 2u);
    // The device name is derived from the base name and the byte size, so the size of either file
    // gives the same result.
    const auto hashName = juce::File(getCacheFileRelativePath("same", int(first.getSize()))).getFileName();
    EXPECT_EQ(files[0].getFileName(), hashName + ".wav");
    EXPECT_EQ(files[1].getFileName(), hashName + "_2.wav");
    // In different folders the two names would not clash, and the suffix would prove nothing.
    EXPECT_EQ(files[0].getParentDirectory(), files[1].getParentDirectory());
    EXPECT_EQ(juce::File(getStructuredContentSidecar(files[0].getFullPathName())).loadFileAsString(), structuredContentOf("A"));
    EXPECT_EQ(juce::File(getStructuredContentSidecar(files[1].getFullPathName())).loadFileAsString(), structuredContentOf("B"));
}

TEST_F(TrackSync, ARefreshCopiesNoAudioOverwritesTheMetadataAndRewritesTheSidecarOnlyForANewerOrOtherAnalysis)
{
    const auto ids = addAnalysedTracks(3);
    syncAndWait(ids);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 3u);
    // No analysis produces this text, so finding it after the second sync means that the sidecar
    // was left alone.
    for (const auto& file : files)
        juce::File(getStructuredContentSidecar(file.getFullPathName())).replaceWithText("device analysis");
    // find's -newer lists files modified later than the marker, so an audio file written by the
    // second sync would show up.
    const auto marker = fresh.folder.getChildFile("marker");
    marker.replaceWithText("after the first copy");
    // Track 1 keeps its analysis; track 2's is newer; track 3's comes from another editor.
    const auto edited = trackColumnBit(TrackColumn::title) | trackColumnBit(TrackColumn::bpm)
                        | trackColumnBit(TrackColumn::year) | trackColumnBit(TrackColumn::key)
                        | trackColumnBit(TrackColumn::analysis_ver) | trackColumnBit(TrackColumn::analyzed_by_ed);
    for (size_t index = 0; index < ids.size(); ++index)
        changeComputerTrack(ids[index], edited, [index](tl::TrackMd& track) {
            track.title += " (edit)";
            track.bpm = 99.5f;
            track.year = 2001;
            track.key = "4A";
            // Versions start at 3: only track 2 moves on to 4, while track 3 keeps 3 and differs
            // in the editor alone.
            track.analysis_ver += index == 1 ? 1 : 0;
            track.analyzed_by_ed = index == 2 ? "editor-2" : "editor-1";
        });

    syncAndWait(ids);

    EXPECT_EQ(deviceQuery("SELECT count(*) FROM tracks"), "3");
    EXPECT_EQ(runTool("find", {getPathOnDevice().toStdString(), "-type", "f", "-name", "*.wav", "-newer",
                               marker.getFullPathName().toStdString()}),
              "") << "no audio file was copied again";
    EXPECT_EQ(deviceQuery("SELECT title || '|' || bpm || '|' || year || '|' || key || '|' || analysis_ver || '|' || analyzed_by_ed"
                          " FROM tracks ORDER BY track_id"),
              "Track 1 (edit)|99.5|2001|4A|3|editor-1\nTrack 2 (edit)|99.5|2001|4A|4|editor-1\n"
              "Track 3 (edit)|99.5|2001|4A|3|editor-2");
    // Track 1 keeps the device's text even though its title, bpm, year and key were refreshed.
    const std::vector<juce::String> sidecars{"device analysis", structuredContentOf("Track 2"), structuredContentOf("Track 3")};
    for (size_t index = 0; index < files.size(); ++index)
        EXPECT_EQ(juce::File(getStructuredContentSidecar(files[index].getFullPathName())).loadFileAsString(), sidecars[index]);
}

TEST_F(TrackSync, ARefreshOfADeviceRowPointingOutsideTheDeviceWritesNothingThere)
{
    const auto id = addAnalysedTrack(makeAudio("music/x.wav"), "X");
    syncAndWait({id});
    // From the volume's root this path climbs one level above it. The low version makes the
    // device's analysis look older, which is the case where a refresh would rewrite the sidecar.
    deviceQuery("UPDATE tracks SET location = '/vrdb_tracks/../../escape.wav', analysis_ver = 1");
    // The row was changed behind the open repository, so it is closed and fetched again before the
    // sync reads it.
    RepositoryHolder::closeDeviceRepository();
    device = RepositoryHolder::getDeviceRepository();
    changeComputerTrack(id, trackColumnBit(TrackColumn::title), [](auto& track) { track.title = "X2"; });

    syncAndWait({id});

    // A sidecar for escape.wav would be named escape.str; two levels are checked for it.
    EXPECT_FALSE(root.getChildFile("escape.str").exists());
    EXPECT_FALSE(root.getParentDirectory().getChildFile("escape.str").exists());
    // The new title proves that the refresh did run, and the version stays at 1 because no
    // analysis was written with it.
    EXPECT_EQ(deviceQuery("SELECT title || '|' || analysis_ver FROM tracks"), "X2|1") << "metadata only";
}
} // namespace
