/*
 * Watchers are driven through mount changes, and listeners record what reaches them. Most watcher
 * tests edit a fake table, announce the change and run the message loop until the call arrives,
 * since listeners are told on the message thread. Others use the real change source, either on the
 * kernel's table or on a plain file named by an environment variable, and check that a blocked
 * wait ends on a wake-up but not on unrelated file activity. Listeners are created before the
 * watcher, so they are registered by the time a change is noticed.
 */
#include "foundation/osal/MountTableChanges.h"
#include "foundation/volumes/FileSystemVolumeChangeListener.h"
#include "foundation/volumes/MachineVolumeWatcher.h"
#include "foundation/volumes/VolumeWatcher.h"
#include "tests/support/AnnouncedMountTableChanges.h"
#include "tests/support/EditableMountTable.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <future>
#include <stdexcept>

namespace
{
class RecordingListener : public volumes::FileSystemVolumeChangeListener
{
public:
    // Registers itself, so a test only has to declare one for it to be told of changes. With true
    // it throws from each callback, but only after the call was recorded.
    explicit RecordingListener(bool throwsAfterRecording = false) : throws(throwsAfterRecording) { addListener(this); }

    void volumeMounted(const juce::StringArray& roots) override { record(mounted, roots); }
    void volumeUnmounted(const juce::StringArray& roots) override { record(unmounted, roots); }

    juce::StringArray mounted, unmounted;
    // Sticky: one call on a wrong thread sets it and later correct calls do not clear it.
    bool calledOffTheMessageThread = false;

private:
    void record(juce::StringArray& calls, const juce::StringArray& roots)
    {
        calledOffTheMessageThread |= !juce::MessageManager::getInstance()->isThisTheMessageThread();
        // One entry per call, so the array size counts calls; two roots in a single call would
        // appear as one entry "a,b".
        calls.add(roots.joinIntoString(","));
        if (throws)
            throw std::runtime_error("listener failure");
    }

    bool throws;
};

class VolumeWatcherThreads : public testing::Test
{
protected:
    // Mounted before a watcher exists, so this root belongs to the starting state and must not be
    // reported as mounted.
    VolumeWatcherThreads() { table.mount("/mnt/music"); }

    // Declared first and therefore destroyed last, which keeps the message manager alive while the
    // table and the change source go away.
    juce::ScopedJuceInitialiser_GUI juce;
    EditableMountTable table;
    AnnouncedMountTableChanges changes;
};
} // namespace

TEST_F(VolumeWatcherThreads, MountsAndUnmountsReachEveryListenerOnTheMessageThreadWithTheAffectedRootsOnly)
{
    // The failing listener is registered ahead of the next one. Waiting on the second shows that
    // an exception in one listener does not keep the change from another.
    RecordingListener failing(true), next;
    volumes::VolumeWatcher watcher(table, changes);

    table.mount("/media/usb", "vfat");
    // Announced together with the USB volume, yet the expected list holds only "/media/usb": a
    // proc mount is not a volume to report.
    table.mount("/proc", "proc");
    changes.announce();
    ASSERT_TRUE(runMessagesUntil([&] { return next.mounted.size() == 1; }, 5000));

    table.unmount("/mnt/music");
    changes.announce();
    ASSERT_TRUE(runMessagesUntil([&] { return next.unmounted.size() == 1; }, 5000));

    for (const auto* listener : {&failing, &next})
    {
        EXPECT_EQ(listener->mounted, juce::StringArray("/media/usb"));
        EXPECT_EQ(listener->unmounted, juce::StringArray("/mnt/music"));
        EXPECT_FALSE(listener->calledOffTheMessageThread);
    }
}

TEST_F(VolumeWatcherThreads, AChangeThatLeavesTheRootsAsTheyWereTellsNobody)
{
    RecordingListener listener;
    volumes::VolumeWatcher watcher(table, changes);
    table.mount("/sys", "sysfs");
    changes.announce();
    // A real volume gives the test something to wait for. If the sysfs mount had been reported
    // too, the recorded list would hold more than this one entry.
    table.mount("/media/usb");
    changes.announce();
    ASSERT_TRUE(runMessagesUntil([&] { return listener.mounted.size() == 1; }, 5000));
    // The condition is never true, so this runs the loop for the full 50 ms and lets a late,
    // unwanted call arrive before the check.
    runMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(listener.mounted, juce::StringArray("/media/usb"));
    EXPECT_TRUE(listener.unmounted.isEmpty());
}

TEST_F(VolumeWatcherThreads, StoppingWhileWaitingForTheRealTableReturnsThroughTheWakeUp)
{
    RecordingListener listener;
    osal::ProcMountTableChanges realChanges;
    auto stopped = std::async(std::launch::async, [&] {
        volumes::VolumeWatcher watcher(table, realChanges);
        // Gives the watcher time to start waiting on the kernel's table. Its destructor, run at
        // the end of this lambda, then has to end that wait although no mount changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    runMessagesUntil([] { return false; }, 20);
    EXPECT_TRUE(listener.mounted.isEmpty() && listener.unmounted.isEmpty());
}

TEST(MountTableChangesThreads, AWakeUpEndsAWaitWithNoMountChange)
{
    osal::ProcMountTableChanges changes;
    auto waited = std::async(std::launch::async, [&] { return changes.waitForChange(); });
    // Makes it likely that the other thread is already waiting when the wake-up comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    changes.wake();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(waited.get(), osal::IMountTableChanges::Wait::woken);
}

namespace
{
// A plain file in the kernel's mount-table format with the root and, when given, one more volume.
void writeMountTable(const juce::File& file, const juce::String& extraMountPoint = {})
{
    // The fifth field is the mount point and the word after the lone dash is the file system type.
    // The optional second line names 25, the id of the root's line, as its parent.
    juce::String lines = "25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    if (extraMountPoint.isNotEmpty())
        lines << "26 25 8:17 / " << extraMountPoint << " rw shared:30 - vfat /dev/sdb1 rw\n";
    // JUCE writes a temporary file beside the target and moves it over, so each call replaces the
    // table by a new file instead of changing the old one in place.
    file.replaceWithText(lines);
}

juce::File testMountTable()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("mountinfo");
}
} // namespace

TEST(MountTablePath, TheTestVariableNamesTheTableAndTheKernelsTableIsTheDefault)
{
    EXPECT_EQ(osal::mountTablePath(), "/proc/self/mountinfo");
    {
        // An empty value counts as no value, so the kernel's table is still used.
        ScopedEnvironmentVariable empty("VANTRELLE_TEST_MOUNT_TABLE", "");
        EXPECT_EQ(osal::mountTablePath(), "/proc/self/mountinfo");
    }
    ScopedEnvironmentVariable named("VANTRELLE_TEST_MOUNT_TABLE", "/tmp/table");
    EXPECT_EQ(osal::mountTablePath(), "/tmp/table");
}

TEST(MountTableChangesThreads, APlainTablesNeighboursChangingIsNoChangeOfTheTable)
{
    writeMountTable(testMountTable());
    osal::ProcMountTableChanges changes(testMountTable().getFullPathName().toStdString());
    auto waited = std::async(std::launch::async, [&] { return changes.waitForChange(); });
    // Writing and deleting a sibling causes activity in the table's own directory, which a watch
    // on that directory would see.
    testMountTable().getSiblingFile("notes").replaceWithText("not the table");
    testMountTable().getSiblingFile("notes").deleteFile();
    // A timeout is the wanted result here: after 100 ms the wait must still be pending.
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    changes.wake();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(waited.get(), osal::IMountTableChanges::Wait::woken);
}

// The program's own watcher follows the file the test variable names: rewriting it, or writing into
// it in place, mounts and unmounts its volumes for every listener.
TEST(MachineVolumeWatcherThreads, FollowsThePlainTableTheTestVariableNames)
{
    juce::ScopedJuceInitialiser_GUI juce;
    writeMountTable(testMountTable());
    // Set before the watcher is started, so that the watcher picks up this file instead of the
    // kernel's table.
    ScopedEnvironmentVariable table("VANTRELLE_TEST_MOUNT_TABLE", testMountTable().getFullPathName().toStdString());
    RecordingListener listener;
    const auto watcher = volumes::startWatchingVolumes();
    ASSERT_NE(watcher, nullptr);

    writeMountTable(testMountTable(), "/media/usb");
    ASSERT_TRUE(runMessagesUntil([&] { return listener.mounted.size() == 1; }, 5000));
    {
        // Writes into the existing file, unlike writeMountTable, to cover the second way a table
        // can change. The block closes the stream, which flushes the text before the wait below.
        juce::FileOutputStream inPlace(testMountTable());
        // JUCE opens an existing file with the position at its end, so the position goes back to 0
        // and the old text is cut off there. Without this the line would be appended and the USB
        // volume would stay listed.
        ASSERT_TRUE(inPlace.openedOk() && inPlace.setPosition(0) && inPlace.truncate().wasOk());
        inPlace << "25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    }
    ASSERT_TRUE(runMessagesUntil([&] { return listener.unmounted.size() == 1; }, 5000));

    EXPECT_EQ(listener.mounted, juce::StringArray("/media/usb"));
    EXPECT_EQ(listener.unmounted, juce::StringArray("/media/usb"));
}
