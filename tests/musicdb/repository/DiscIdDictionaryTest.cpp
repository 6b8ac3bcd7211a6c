/*
 * Checks how a path is mapped to the volume it lies on, and how tracks find their files again when
 * a volume returns under another root. The fixture connects one dictionary to the repository, so
 * adding a volume in a test also changes the track records in memory. A test mounts its folders
 * first, then queries or changes the dictionary, then reads the records back through the
 * repository or, after a flush, from the file.
 */
#include "musicdb/discid/DiscIdDictionary.h"
#include "foundation/signals/ScopedConnection.h"
#include "musicdb/discid/VolumeIdentity.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <thread>

namespace
{
// Folders of the test's HOME stand in for mounted volumes.
class FolderMounts : public osal::IMountTable
{
public:
    std::vector<osal::MountedVolume> getMountedVolumes() const override { return volumes; }
    // The root entry catches paths that lie on none of the mounted folders, as "/elsewhere/a.mp3"
    // does below.
    std::vector<osal::MountedVolume> volumes{{"/", ""}};
};

class DiscIdDictionaryTest : public RepositoryFixture
{
protected:
    DiscIdDictionaryTest()
    {
        repository->setDiscIdDictionary(dictionary);
        rebase = repository->rebaseReturningVolumes(dictionary);
    }

    juce::String mountVolume(const juce::String& name, const juce::String& uuid = {})
    {
        const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
        folder.createDirectory();
        // The uuid is what the mount table reports for the volume. Left empty, as for "plain", the
        // identity has to come from the folder itself.
        mounts.volumes.push_back({folder.getFullPathName(), uuid});
        return folder.getFullPathName();
    }

    juce::int64 addTrackOn(const juce::String& discId, const juce::String& location)
    {
        auto track = makeTrack("On " + discId);
        track.discid = discId;
        track.location = location;
        return addTrack(track);
    }

    tl::TrackMd trackRecord(juce::int64 id)
    {
        MusicRepository::ReadLock lock(*repository);
        return *repository->getTrack(lock, id, false);
    }

    // The order of these members matters. The dictionary is built from the mounts, and since
    // members are destroyed in reverse, the rebase connection goes before the dictionary it was
    // made with, and the mounts go last.
    FolderMounts mounts;
    DiscIdDictionary dictionary{mounts};
    lite::signals::ScopedConnection rebase;
};
} // namespace

TEST_F(DiscIdDictionaryTest, TheDiscIdOfAPathIsItsInnermostMountPointRegisteredOnce)
{
    const auto usb = mountVolume("usb");
    const auto inner = mountVolume("usb/inner");
    EXPECT_EQ(dictionary.getDiscId(usb + "/music/a.mp3"), usb);
    EXPECT_EQ(dictionary.getDiscId(inner + "/a.mp3"), inner);
    EXPECT_EQ(dictionary.getDiscId(usb + "/b.mp3"), usb);
    EXPECT_EQ(dictionary.getConnectedRoots(), juce::StringArray(usb, inner));
    // Sharing leading characters is not enough: "usbx" begins with "usb" but is another folder, so
    // the match must end at a path separator and the path falls back to "/".
    EXPECT_EQ(dictionary.getDiscId(usb + "x/c.mp3"), "/");
}

TEST_F(DiscIdDictionaryTest, EmptyDiscIdIsAlwaysConnectedAndRemovedVolumesAreNot)
{
    EXPECT_TRUE(dictionary.isConnected(""));
    const auto usb = mountVolume("usb");
    EXPECT_FALSE(dictionary.isConnected(usb));
    // The return value tells whether the set of volumes changed, so adding the same root again
    // gives false.
    EXPECT_TRUE(dictionary.addVolumes({usb}));
    EXPECT_FALSE(dictionary.addVolumes({usb}));
    EXPECT_TRUE(dictionary.isConnected(usb));
    EXPECT_TRUE(dictionary.removeVolumes({usb}));
    EXPECT_FALSE(dictionary.isConnected(usb));
}

TEST_F(DiscIdDictionaryTest, IdentityTakesTheSerialThenTheIdentityFileThenTheCreationTime)
{
    const auto serial = mountVolume("fat", "1234-ABCD");
    const auto marked = mountVolume("marked");
    // The identity is the second line of the file; the first is skipped whatever it holds.
    juce::File(marked).getChildFile(".VantrelleDiscId.txt").replaceWithText("ignored\nvolume-42\n");
    const auto plain = mountVolume("plain");

    // The serial is read as hexadecimal without its dash and written as a signed 32-bit decimal:
    // 0x1234ABCD is 305441741, while 0xFFFFFFFF wraps to -1.
    EXPECT_EQ(persistentVolumeIdentity(serial, "1234-ABCD"), "305441741");
    EXPECT_EQ(persistentVolumeIdentity(serial, "FFFFFFFF"), "-1");
    EXPECT_EQ(persistentVolumeIdentity(marked, ""), "volume-42");
    const auto byTime = persistentVolumeIdentity(plain, "");
    EXPECT_TRUE(byTime.containsOnly("-0123456789")) << byTime;
    // The creation time must give the same identity when asked again, or a volume could not be
    // recognised later.
    EXPECT_EQ(persistentVolumeIdentity(plain, ""), byTime);
    EXPECT_EQ(persistentVolumeIdentity(plain + "/missing", ""), "");
    // Each step multiplies the hash so far by 101 and adds the next character: 97 * 101 + 98 =
    // 9895.
    EXPECT_EQ(creationTimeHash("ab"), 'a' * 101 + 'b');
}

TEST_F(DiscIdDictionaryTest, ARegisteredVolumeTakesBackTheTracksOfItsIdentity)
{
    const auto usb = mountVolume("usb", "1234-ABCD");
    const auto bySerial = addTrackOn("305441741", "music/a.mp3");
    // The location is in capitals while the disc id is not, so the old root has to be cut off
    // without regard to case.
    const auto byOldRoot = addTrackOn("/media/old", "/MEDIA/OLD/music/b.mp3");
    const auto elsewhere = addTrackOn("999", "music/c.mp3");

    EXPECT_TRUE(dictionary.addVolumes({usb}));
    // A location relative to the volume is joined to the new root, and the disc id changes from
    // the identity to that root.
    EXPECT_EQ(trackRecord(bySerial).location, usb + "/music/a.mp3");
    EXPECT_EQ(trackRecord(bySerial).discid, usb);
    EXPECT_EQ(trackRecord(elsewhere).discid, "999");
    {
        MusicRepository::WriteLock lock(*repository);
        repository->rebaseDiscTracks(lock, "/media/old", usb);
    }
    EXPECT_EQ(trackRecord(byOldRoot).location, usb + "/music/b.mp3");

    // Unmounted and mounted again before the changes reached the file: nothing is rebased twice.
    dictionary.removeVolumes({usb});
    // By now the track carries the root as its disc id instead of the serial. A second rebase
    // would put the root in front of the location twice.
    dictionary.addVolumes({usb});
    repository->flush();
    EXPECT_EQ(tool("SELECT location, discid FROM tracks WHERE track_id = " + std::to_string(bySerial) + ";"),
              (usb + "/music/a.mp3|" + usb).toStdString());
}

TEST_F(DiscIdDictionaryTest, TracksWithoutDiscIdGetTheirVolumeRootWhenAMissingRootIsRegistered)
{
    const auto usb = mountVolume("usb");
    const auto loose = addTrackOn("", usb + "/a.mp3");
    const auto gone = mountVolume("gone");
    // The folder is gone but its entry stays in the mount table, so the root can still be found
    // for a path though the volume is not connected.
    juce::File(gone).deleteRecursively();
    EXPECT_EQ(dictionary.getDiscId(gone + "/x.mp3"), gone);
    EXPECT_FALSE(dictionary.isConnected(gone));
    EXPECT_EQ(trackRecord(loose).discid, usb);
}

TEST_F(DiscIdDictionaryTest, ThreadsRegisteringVolumesAtOnceAllFinish)
{
    juce::StringArray roots;
    for (int i = 0; i < 8; ++i)
        roots.add(mountVolume("volume" + juce::String(i)));
    addTrackOn("", "/elsewhere/a.mp3");
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it; the rest is shared by
    // reference and outlives the threads, which are joined below.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round)
            {
                // The offset makes the threads ask for different roots in the same round: thread 3
                // in round 6 looks up root (3 + 6) % 8 = 1.
                dictionary.getDiscId(roots[(i + round) % 8] + "/track.mp3");
                dictionary.addVolumes(roots);
                dictionary.removeVolumes({roots[i]});
            }
        });
    for (auto& thread : threads)
        thread.join();
    // How many roots remain depends on how the threads interleave, so just the upper bound is
    // fixed. A deadlock would show as a join that does not return.
    EXPECT_LE(dictionary.getConnectedRoots().size(), 8);
}
