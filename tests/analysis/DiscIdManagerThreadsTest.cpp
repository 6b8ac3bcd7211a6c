/*
 * Checks how mounted volumes get into the disc id dictionary and how tracks without an id are
 * given one, against a real repository and an editable mount table. Roots come in two ways:
 * through the initializer job, which registers them one run at a time, and through mount and
 * unmount notifications to the manager. Either way listeners are told later on the message thread,
 * so a test must run the queued messages before it counts emissions.
 */
#include "analysis/discid/DiscIdInitializerJob.h"
#include "analysis/discid/DiscIdManager.h"
#include "foundation/pool/WorkerPool.h"
#include "foundation/volumes/VolumeWatcher.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/AnnouncedMountTableChanges.h"
#include "tests/support/EditableMountTable.h"
#include "tests/support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <future>

namespace
{
// A manager over its own dictionary and mount table, on a real repository, with the test's thread
// as the message thread; folders of the test's HOME stand in for volumes.
class DiscIdManagerThreads : public RepositoryFixture
{
protected:
    DiscIdManagerThreads()
    {
        repository->setDiscIdDictionary(dictionary);
        MusicRepository::setCurrent(repository.get());
        manager.addListener([this] { ++emissions; });
    }
    // The base class still owns the repository at this point, so the current pointer is cleared
    // before the repository is destroyed.
    ~DiscIdManagerThreads() override { MusicRepository::setCurrent(nullptr); }

    juce::String mountFolder(const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
        folder.createDirectory();
        // This alters the mount table alone; the manager and the dictionary learn of it only
        // through a job or a notification.
        mounts.mount(folder.getFullPathName());
        return folder.getFullPathName();
    }

    juce::int64 addTrackAt(const juce::String& discId, const juce::String& location)
    {
        auto track = makeTrack(location);
        track.discid = discId;
        track.location = location;
        return addTrack(track);
    }

    // Lets every queued message run: the asynchronous update has been handled afterwards.
    void runQueuedMessages() { runMessagesUntil([] { return false; }, 50); }

    // Members are built in this order and destroyed in reverse: JUCE's message system has to exist
    // before the manager and outlive it, and the dictionary and manager refer to the members above
    // them.
    juce::ScopedJuceInitialiser_GUI juce;
    EditableMountTable mounts;
    DiscIdDictionary dictionary{mounts};
    DiscIdManager manager{dictionary};
    int emissions = 0;
};
} // namespace

TEST_F(DiscIdManagerThreads, CreatingTheJobGivesTracksWithoutDiscIdTheRootOfTheirVolume)
{
    const auto usb = mountFolder("usb");
    addTrackAt("", usb + "/music/a.mp3");
    addTrackAt("", "/music/b.mp3");
    addTrackAt("999", usb + "/c.mp3");

    // Creating the job is enough to assign the ids, so runJob is not called. The first track gets
    // the mounted folder, the second falls to the root volume, and the third keeps its 999.
    DiscIdInitializerJob job(manager);
    repository->flush();

    EXPECT_EQ(tool("SELECT discid FROM tracks ORDER BY track_id;"), (usb + "\n/\n999").toStdString());
}

TEST_F(DiscIdManagerThreads, ThreeRootsRunTheJobFourTimesAndARootUnmountedBeforeItsTurnIsSkippedSilently)
{
    // The proc file system is no root to register: the four runs are three for /, music and usb
    // and a last one that finishes.
    mounts.mount("/proc", "proc");
    const auto music = mountFolder("music");
    const auto usb = mountFolder("usb");
    // These two are known beforehand and usb is gone by its turn, so no run changes the dictionary
    // and no emission is due.
    dictionary.addVolumes({"/", music});
    DiscIdInitializerJob job(manager);

    std::vector<juce::ThreadPoolJob::JobStatus> runs{job.runJob()};
    mounts.unmount(usb);
    // The limit of 10 ends the test if the job asks to run again forever.
    while (runs.back() == juce::ThreadPoolJob::jobNeedsRunningAgain && runs.size() < 10)
        runs.push_back(job.runJob());
    // Pending updates get their chance to arrive here; without that, zero emissions would prove
    // nothing.
    runQueuedMessages();

    EXPECT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs.back(), juce::ThreadPoolJob::jobHasFinished);
    EXPECT_FALSE(dictionary.isConnected(usb));
    EXPECT_EQ(emissions, 0);
}

TEST_F(DiscIdManagerThreads, ARootWhoseRegistrationFailsDoesNotStopTheJob)
{
    const auto marked = mountFolder("marked");
    // The volume's id is taken from the second line of this file, which ties the volume to the
    // track added below.
    juce::File(marked).getChildFile(".VantrelleDiscId.txt").replaceWithText("ignored\nvolume-42\n");
    addTrackAt("volume-42", "music/a.mp3");
    const auto usb = mountFolder("usb");
    // Rebasing the marked volume's track on a repository that refuses changes throws.
    MusicRepository readOnly(path, MusicRepository::readOnlyAccess, 100, "TestEditor");
    readOnly.setDiscIdDictionary(dictionary);
    MusicRepository::setCurrent(&readOnly);

    DiscIdInitializerJob job(manager);
    // Counting starts at 1 because the run that ends the loop does not reach its body: three
    // repeats and the final run make 4.
    int runs = 1;
    while (job.runJob() == juce::ThreadPoolJob::jobNeedsRunningAgain && runs < 10)
        ++runs;

    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(dictionary.isConnected(usb));
}

TEST_F(DiscIdManagerThreads, MountingAKnownVolumeOrUnmountingAnUnknownOneDoesNotNotify)
{
    const auto usb = mountFolder("usb");
    dictionary.addVolumes({usb});
    manager.volumeMounted({usb});
    // The path lies below a connected root but is not one itself, so usb must stay connected.
    manager.volumeUnmounted({usb + "/other"});
    runQueuedMessages();
    EXPECT_EQ(emissions, 0);
    EXPECT_EQ(dictionary.getConnectedRoots(), juce::StringArray(usb));
}

TEST_F(DiscIdManagerThreads, SeveralChangesBeforeTheMessageThreadRunsGiveOneEmission)
{
    const auto usb = mountFolder("usb");
    const auto card = mountFolder("card");
    manager.volumeMounted({usb});
    manager.volumeMounted({card});
    manager.volumeUnmounted({usb});
    runQueuedMessages();
    // The three changes are merged into one update, which is delivered when the message thread
    // gets to run.
    EXPECT_EQ(emissions, 1);
    EXPECT_EQ(dictionary.getConnectedRoots(), juce::StringArray(card));
}

TEST_F(DiscIdManagerThreads, StartingRegistersEveryRootOnThePoolAndFollowsVolumeChanges)
{
    const auto usb = mountFolder("usb");
    const auto loose = addTrackAt("", usb + "/a.mp3");
    {
        // The pool lives in its own block so that no worker is left to trigger an update while the
        // emissions are counted below.
        workers::WorkerPool pool(2, std::chrono::milliseconds(5000));
        startDiscIdManager(manager, pool);
        ASSERT_TRUE(runMessagesUntil([&] { return dictionary.getConnectedRoots().size() == 2; }, 10000));
    } // the pool ends once the job's current run has triggered its update
    runQueuedMessages();
    EXPECT_TRUE(dictionary.isConnected(usb));
    // One or two emissions are possible, depending on whether the message thread ran between the
    // updates for the two roots.
    EXPECT_GE(emissions, 1);

    const int emissionsAfterStart = emissions;
    // The call names no manager; it arrives because starting the manager also made it a listener
    // for volume changes.
    volumes::FileSystemVolumeChangeListener::callVolumeUnmounted({usb});
    runQueuedMessages();
    EXPECT_FALSE(dictionary.isConnected(usb));
    EXPECT_EQ(emissions, emissionsAfterStart + 1);

    repository->flush();
    EXPECT_EQ(tool("SELECT discid FROM tracks WHERE track_id = " + std::to_string(loose) + ";"), usb.toStdString());
}

// The program watches the mount table for its whole run: what arrives or leaves there reaches the
// dictionary through the started manager, with no one calling the listeners by hand.
TEST_F(DiscIdManagerThreads, VolumesArrivingAndLeavingInTheWatchedMountTableReachTheDictionary)
{
    workers::WorkerPool pool(2, std::chrono::milliseconds(5000));
    startDiscIdManager(manager, pool);
    // Waiting for the job to register the root volume before usb is mounted leaves the watcher as
    // the way usb can reach the dictionary.
    ASSERT_TRUE(runMessagesUntil([&] { return dictionary.getConnectedRoots().size() == 1; }, 10000));
    AnnouncedMountTableChanges changes;
    volumes::VolumeWatcher watcher(mounts, changes);

    const auto usb = mountFolder("usb");
    // Mounting only edits the table; the announcement is what makes the watcher look at it again.
    changes.announce();
    EXPECT_TRUE(runMessagesUntil([&] { return dictionary.isConnected(usb); }, 10000));

    mounts.unmount(usb);
    changes.announce();
    EXPECT_TRUE(runMessagesUntil([&] { return !dictionary.isConnected(usb); }, 10000));
}

TEST_F(DiscIdManagerThreads, EveryThreadGetsTheOneProcessWideManager)
{
    // The async policy forces a second thread, so both threads may ask for the manager at the same
    // time, even for the first time.
    auto other = std::async(std::launch::async, [] { return DiscIdManager::getInstance(); });
    auto* mine = DiscIdManager::getInstance();
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(other.get(), mine);
}
