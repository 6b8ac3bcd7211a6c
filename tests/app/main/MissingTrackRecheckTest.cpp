// The start-up re-check of missing tracks on a real library file with sox-made audio, judged by
// sqlite3: a track whose file is back on a mounted volume loses the missing bit; one whose file is
// still gone, or whose volume is not mounted, keeps it.
#include "app/main/MissingTrackRecheck.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackMd.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/EditableMountTable.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace missing_track_recheck
{
// Checks the re-check against a real repository and a mount table that the test controls. The
// fixture mounts one of two folders under the home and registers it as a volume. A test stores
// tracks through addTrackAt, runs recheckMissingTracks, flushes the repository and then reads the
// flags back with SQL. The flush has to come before the query, which sees only what has been
// written to the library file.
class MissingTrackRecheck : public RepositoryFixture
{
protected:
    MissingTrackRecheck()
    {
        mounted.createDirectory();
        unmounted.createDirectory();
        mounts.mount(mounted.getFullPathName());
        volumes.addVolumes({mounted.getFullPathName()});
    }

    // Stores the volume's full path as the discid, the same string the constructor registers for
    // the mounted folder. Without withFile the record points at a path where nothing was created.
    juce::int64 addTrackAt(const juce::File& volume, const juce::String& name, int flags, bool withFile)
    {
        const juce::File file = volume.getChildFile(name);
        if (withFile)
            runTool("sox", {"-n", "-r", "44100", "-c", "2", file.getFullPathName().toStdString(), "synth", "0.2",
                            "sine", "440"});
        tl::TrackMd track = makeTrack(name);
        track.discid = volume.getFullPathName();
        track.location = file.getFullPathName();
        track.track_flags = flags;
        return addTrack(track);
    }

    // Members are initialised in declaration order, so home must precede the two folders and
    // mounts must precede volumes.
    juce::File home{juce::File(std::getenv("HOME"))};
    juce::File mounted{home.getChildFile("mounted")};
    juce::File unmounted{home.getChildFile("unmounted")};
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
};

TEST_F(MissingTrackRecheck, ClearsTheBitOfTracksWhoseFilesAreBackOnMountedVolumesOnly)
{
    // The flags start as 8 | 2 = 10 and must end as 2: only the missing bit goes.
    const auto back = addTrackAt(mounted, "back.wav", 8 | 2, true);
    const auto gone = addTrackAt(mounted, "gone.wav", 8, false);
    // This file does exist on disk, so only the unmounted volume can be what keeps its bit.
    const auto offline = addTrackAt(unmounted, "offline.wav", 8, true);
    const auto present = addTrackAt(mounted, "present.wav", 2, true);

    EXPECT_EQ(recheckMissingTracks(*repository, volumes, nullptr), 1);
    repository->flush();

    const std::string expected = std::to_string(back) + "|2\n" + std::to_string(gone) + "|8\n" +
                                 std::to_string(offline) + "|8\n" + std::to_string(present) + "|2";
    EXPECT_EQ(tool("SELECT track_id, track_flags FROM tracks ORDER BY track_id;"), expected);
}

TEST_F(MissingTrackRecheck, AThreadAskedToStopLeavesTheRestForTheNextStart)
{
    const auto back = addTrackAt(mounted, "back.wav", 8, true);
    struct StoppedThread : juce::Thread
    {
        // The stop request is set in the constructor, and the thread is never started.
        StoppedThread() : juce::Thread("stopped") { signalThreadShouldExit(); }
        void run() override {}
    } thread;

    // The file is back on a mounted volume, so without the stop request this would return 1.
    EXPECT_EQ(recheckMissingTracks(*repository, volumes, &thread), 0);
    repository->flush();
    EXPECT_EQ(tool("SELECT track_flags FROM tracks WHERE track_id = " + std::to_string(back) + ";"), "8");
}
} // namespace missing_track_recheck
