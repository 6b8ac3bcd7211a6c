// The library upgrade hook as the program sets it, run by RepositoryHolder on real older and newer
// libraries, with the boxes and the progress dialog answered by the recording service.
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/upgrade/LibraryUpgradeDialogs.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ToolRunner.h"

namespace
{
using Kind = RecordingMessageBoxes::Kind;
const juce::String updateAddress = "http://127.0.0.1:1/update";

// A device that is always connected and whose folder path ends in a slash. RepositoryHolder is
// given a pointer to it, so a test must clear the location before its local device goes out of
// scope.
class UpgradeHookDevice : public IDeviceLocation
{
public:
    explicit UpgradeHookDevice(juce::File folder) : folder(std::move(folder)) {}
    bool isDeviceConnected() const override { return true; }
    juce::String getDeviceFolderPath() const override { return folder.getFullPathName() + "/"; }

private:
    juce::File folder;
};
} // namespace

class LibraryUpgradeDialogsTest : public OldLibraryFixture
{
protected:
    RecordingMessageBoxes boxes;
    int quitRequests = 0;

    // The body runs before the members and the base fixture are destroyed, so the shared holder is
    // gone while the recording boxes and the library folder still exist.
    ~LibraryUpgradeDialogsTest() override { RepositoryHolder::deleteInstance(); }

    void setHook()
    {
        LibraryUpgradeDialogs hook;
        hook.setUpdateSoftwareAddress(updateAddress);
        // The callback holds a pointer to this fixture and only counts, so a quit request can be
        // checked without ending the test program.
        hook.setQuitRequest([this] { ++quitRequests; });
        RepositoryHolder::setUpgradeHook(hook);
    }

    void makeComputerLibrary(int version)
    {
        // The holder picks the computer library's path itself, so databaseFile is pointed there.
        // That makes makeLibrary, tool and the hash checks work on the same file the holder opens.
        databaseFile = juce::File(RepositoryHolder::getComputerMusicDbPath());
        databaseFile.deleteFile(); // the data folder outlives each test
        makeLibrary(version);
    }

    // Shared by the computer and the device test. The first check is an ASSERT because the next
    // lines read shown[0]. It leaves only this helper, so a calling test still runs its own
    // clean-up.
    void expectUpgradeDialogWithoutCancel()
    {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, Kind::dialog);
        EXPECT_EQ(boxes.shown[0].message, "IDD_PROGRESS_DIALOG");
        EXPECT_EQ(boxes.shown[0].title, juce::translate("upgrade_database"));
        // Control 2 has to be hidden, so the user gets no way to cancel a running upgrade.
        EXPECT_FALSE(boxes.lastDialogControls.at(2).visible);
        EXPECT_EQ(tool("PRAGMA user_version;"), "677");
    }
};

TEST_F(LibraryUpgradeDialogsTest, AnOlderComputerLibraryIsUpgradedUnderTheDialogAndOpens)
{
    makeComputerLibrary(670);
    setHook();
    EXPECT_NE(RepositoryHolder::getComputerRepository(), nullptr);
    expectUpgradeDialogWithoutCancel();
    EXPECT_EQ(quitRequests, 0);
}

// Runs the same newer library through both answers. OK must open the update page and Cancel must
// not, but either way the quit request comes once, opening throws and the file keeps its bytes.
TEST_F(LibraryUpgradeDialogsTest, ANewerComputerLibraryOffersTheUpdatePageAsksToQuitAndStaysUnchanged)
{
    for (const bool ok : {true, false})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Dropping the holder makes the second pass open the library afresh, so its boxes and quit
        // count come from that pass alone.
        RepositoryHolder::deleteInstance();
        boxes.shown.clear();
        quitRequests = 0;
        makeComputerLibrary(676);
        upgrade();
        // The library is first brought up to 677 and then only its number is raised to 678, so the
        // version alone makes it too new. The hash is taken after this write, which itself changes
        // the file.
        executeOnFile(databaseFile, {"PRAGMA user_version = 678"});
        const auto before = sha256sumOf(databaseFile.getFullPathName().toStdString());

        const auto bin = folder.getChildFile("bin");
        bin.createDirectory();
        const auto record = folder.getChildFile("xdg-open.args");
        record.deleteFile();
        // This script takes the place of the desktop's xdg-open and writes its first argument to
        // the record file, so the test can see which page would have been opened.
        const auto xdgOpen = bin.getChildFile("xdg-open");
        // Written beside and renamed, so the record never shows up empty while the test polls for it.
        xdgOpen.replaceWithText("#!/bin/sh\nprintf '%s' \"$1\" > '" + record.getFullPathName() + ".part' && mv '"
                                    + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                false, false, "\n");
        xdgOpen.setExecutePermission(true);
        // The folder goes in front of the old PATH, so the script is found before a real xdg-open
        // while sh and mv can still be found.
        const ScopedEnvironmentVariable path{"PATH", bin.getFullPathName().toStdString() + ":" + std::getenv("PATH")};

        setHook();
        // The answer 1 stands for OK and 0 for Cancel.
        boxes.answers = {ok ? 1 : 0};
        EXPECT_ANY_THROW(RepositoryHolder::getComputerRepository());

        ASSERT_EQ(boxes.shown.size(), 2u) << "the offer, then the library that cannot be opened";
        EXPECT_EQ(boxes.shown[0].kind, Kind::okCancel);
        EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::warning);
        EXPECT_EQ(boxes.shown[0].title, juce::translate("not_compatible_database_update_software_title"));
        EXPECT_EQ(boxes.shown[0].message, juce::translate("not_compatible_database_update_software_message"));
        // The script runs in a process of its own, so after OK the test polls every 10 ms for up
        // to 5 seconds.
        for (int waited = 0; ok && !record.existsAsFile() && waited < 5000; waited += 10)
            juce::Thread::sleep(10);
        // After Cancel there is nothing to wait for, so a fixed pause gives an unwanted launch
        // time to leave its record. A missing record then loads as an empty string, which is the
        // expected value.
        if (!ok)
            juce::Thread::sleep(300);
        EXPECT_EQ(record.loadFileAsString(), ok ? updateAddress : juce::String());
        EXPECT_EQ(quitRequests, 1);
        EXPECT_EQ(sha256sumOf(databaseFile.getFullPathName().toStdString()), before);
    }
}

TEST_F(LibraryUpgradeDialogsTest, AnOlderDeviceLibraryIsUpgradedUnderTheDialog)
{
    databaseFile = deviceFolder.getChildFile("music.db");
    makeLibrary(670, true);
    const UpgradeHookDevice device(deviceFolder);
    RepositoryHolder::setDeviceLocation(&device);
    setHook();
    EXPECT_TRUE(RepositoryHolder::upgradeDeviceRepository());
    expectUpgradeDialogWithoutCancel();
    // The device is a local object, so the holder must let go of its address before the test
    // returns.
    RepositoryHolder::setDeviceLocation(nullptr);
}

// With no hook set, an older library is not upgraded silently. The computer library shows one box
// and throws, while the device library only returns false and keeps version 670.
TEST_F(LibraryUpgradeDialogsTest, WithoutAHookAnOlderLibraryIsRefused)
{
    makeComputerLibrary(670);
    EXPECT_ANY_THROW(RepositoryHolder::getComputerRepository());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("could_not_connect_to_music_db_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("could_not_connect_to_music_db_message"));

    // From here on databaseFile names the device library, so the version read below is that of the
    // device file and not of the computer library.
    databaseFile = deviceFolder.getChildFile("music.db");
    makeLibrary(670, true);
    const UpgradeHookDevice device(deviceFolder);
    RepositoryHolder::setDeviceLocation(&device);
    EXPECT_FALSE(RepositoryHolder::upgradeDeviceRepository());
    EXPECT_EQ(tool("PRAGMA user_version;"), "670");
    RepositoryHolder::setDeviceLocation(nullptr);
}
