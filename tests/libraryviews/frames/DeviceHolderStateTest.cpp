// The device library holder follows the device through volume notifications: a folder device in the
// test's mount table, the boxes recorded, the web service a fake that answers as told.
#include "libraryviews/frames/DeviceLibraryComponent.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/exchange/support/FreshComputerLibrary.h"
#include "tests/libraryviews/support/DeviceHolderParts.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using NewerProgram = FakeDeviceHolderServices::NewerProgram;

// Each test mounts a folder as a volume, sends the static volume notification by hand and then
// reads the outcome from the holder, the recorded boxes and window requests, the fake web record
// and RepositoryHolder. Mounting and announcing are separate steps, so the mount table must
// already be right when a notification goes out. The device repository is static and would outlive
// a test, which is why the destructor closes it.
class DeviceHolderState : public DeviceHolderParts, public DeviceFixture
{
protected:
    FreshComputerLibrary fresh;
    DiscIdDictionary volumes{mounts};

    DeviceHolderState()
    {
        makeLink(); // the fresh library's holder learns the device link again
        makeHolder(*link, volumes);
    }
    ~DeviceHolderState() override
    {
        // The holder is inherited, so left alone it would be destroyed after volumes, the member
        // it was made with. Resetting it here puts it first.
        holder.reset();
        // An open device repository would carry over into the next test, where
        // hasDeviceRepository() may be expected to be false.
        RepositoryHolder::closeDeviceRepository();
    }

    // A device volume named after the test and the suffix, with a current library unless told.
    juce::File mountTestDevice(const juce::String& suffix, bool withLibrary = true,
                               const juce::String& attributes = "EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"1.20\"")
    {
        // The test's name and the suffix keep the volumes apart. A test that mounts several
        // devices passes a different suffix for each.
        const juce::String name = juce::String(testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
        // A folder left by an earlier run could still hold a library, and withLibrary = false
        // would then not give a device without one.
        volumeFolder(name).deleteRecursively();
        const auto root = volumeFolder(name);
        root.getChildFile(".Vantrelle").createDirectory();
        // Opening the database with the library flags creates the file. The result is dropped at
        // once, so this helper keeps no connection open when the holder or the sqlite tool comes
        // to the file.
        if (withLibrary)
            DatabaseFile::open(root.getChildFile(".Vantrelle/music.db").getFullPathName(), MusicRepository::libraryFlags).reset();
        mountDevice(name, deviceSystemXml(attributes));
        return root;
    }

    void announceArrival(const juce::File& root)
    {
        // Tests read the holder directly after this call without running messages, so the arrival
        // has to be handled before it returns.
        volumes::FileSystemVolumeChangeListener::callVolumeMounted({root.getFullPathName()});
    }
    // The removal is handled one message later.
    void announceRemoval(const juce::File& root)
    {
        // The volume leaves the table before the notification, so the holder no longer finds it
        // there when it looks.
        mounts.unmount(root.getFullPathName());
        volumes::FileSystemVolumeChangeListener::callVolumeUnmounted({root.getFullPathName()});
        // The condition is never true, so the loop runs for the whole 50 ms and the posted removal
        // gets its turn.
        runMessagesUntil([] { return false; }, 50);
    }
};

TEST_F(DeviceHolderState, ACompatibleDeviceWithALibraryShowsItsFrameAndOpensTheWindow)
{
    const auto root = mountTestDevice("");
    announceArrival(root);

    ASSERT_NE(holder->getLibraryComponent(), nullptr);
    EXPECT_NE(dynamic_cast<DeviceLibraryComponent*>(holder->getLibraryComponent()), nullptr);
    EXPECT_TRUE(holder->isDeviceConnected());
    EXPECT_EQ(windowRequests, std::vector<bool>({true}));
    EXPECT_EQ(web.firmwareChecks, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(holder->getLink().isVisible());
    EXPECT_TRUE(RepositoryHolder::hasDeviceRepository());

    // The same volume is announced twice. The count staying at 1 shows that a device already
    // connected is not treated as a new arrival.
    announceArrival(root);
    EXPECT_EQ(web.firmwareChecks, 1) << "the firmware is checked when the device arrives, not again";
}

TEST_F(DeviceHolderState, ADeviceWithoutALibraryIsReportedOnceAndStaysConnected)
{
    announceArrival(mountTestDevice("", false));
    EXPECT_EQ(boxTitles(), juce::StringArray({juce::translate("no_repo_on_device_title")}));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("no_repo_on_device_message"));
    EXPECT_EQ(holder->getLibraryComponent(), nullptr);
    // Being connected and having a frame are separate states: a device without a library counts as
    // connected although there is no component to show.
    EXPECT_TRUE(holder->isDeviceConnected());

    // The stick is an ordinary vfat volume without the device's system file. The box count of 1 is
    // still the one from the device above.
    const auto stick = volumeFolder("stick");
    stick.createDirectory();
    mounts.mount(stick.getFullPathName(), "vfat", osal::DriveKind::removable);
    announceArrival(stick);
    EXPECT_EQ(boxes.shown.size(), 1u) << "another volume arriving shows nothing more";
}

TEST_F(DeviceHolderState, AnIncompatibleDeviceSaysWhichSideIsOutOfDate)
{
    struct Case
    {
        const char* attributes;
        int libraryVersion;
        NewerProgram newer;
        juce::StringArray titles;
    };
    const juce::String deviceOld = juce::translate("not_compatible_device_title");
    const juce::String programOld = juce::translate("not_compatible_update_software_title");
    // Flag 002, version 1.20 and library 677 make a compatible device, and each row departs from
    // that in one value. The first three rows blame the device. Flag 003 blames the program, but a
    // box appears just when the web service knows a newer one; with an unknown or missing reply
    // the list of titles is empty.
    const Case cases[] = {
        {"EDITOR_COMPATIBLE_FLAG=\"001\" SWVERSION=\"1.20\"", 677, NewerProgram::known, {deviceOld}},
        {"EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"0\"", 677, NewerProgram::known, {deviceOld}},
        {"EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"1.20\"", 676, NewerProgram::known, {deviceOld}},
        {"EDITOR_COMPATIBLE_FLAG=\"003\" SWVERSION=\"1.20\"", 677, NewerProgram::known, {programOld}},
        {"EDITOR_COMPATIBLE_FLAG=\"003\" SWVERSION=\"1.20\"", 677, NewerProgram::unknown, {}},
        {"EDITOR_COMPATIBLE_FLAG=\"003\" SWVERSION=\"1.20\"", 677, NewerProgram::noReply, {}},
    };
    int index = 0;
    for (const auto& each : cases)
    {
        SCOPED_TRACE(juce::String(each.attributes) + " version " + juce::String(each.libraryVersion));
        // The boxes add up over the whole test, so they are emptied for each row to compare its
        // own titles alone.
        boxes.shown.clear();
        web.newer = each.newer;
        const auto root = mountTestDevice(juce::String(index++), true, each.attributes);
        if (each.libraryVersion != 677)
            sqliteToolQuery(root.getChildFile(".Vantrelle/music.db").getFullPathName().toStdString(),
                            "PRAGMA user_version = " + std::to_string(each.libraryVersion) + ";");
        announceArrival(root);
        EXPECT_EQ(boxTitles(), each.titles);
        EXPECT_EQ(holder->getLibraryComponent(), nullptr);
        EXPECT_TRUE(holder->isDeviceConnected());
        EXPECT_FALSE(RepositoryHolder::hasDeviceRepository());
        // Without this removal the next row would start with a device still connected, and its
        // arrival would not count as new.
        announceRemoval(root);
        EXPECT_FALSE(holder->isDeviceConnected()) << "the removal returns the holder to the state without device";
    }
}

TEST_F(DeviceHolderState, OkOnTheUpdateQuestionOpensTheUpdatePage)
{
    FakeWebBrowser browser(fresh.folder);
    web.newer = NewerProgram::known;
    // A shell would run the $(...) part and leave a file named pwned in the working directory. The
    // test expects the browser to receive the address unchanged as one argument and no such file
    // to appear.
    web.updateUrl = "https://shop.example/update?v=$(touch pwned)";
    // The answer is set before the arrival because the question is asked while the arrival is
    // being handled.
    boxes.answers = {1};
    announceArrival(mountTestDevice("", true, "EDITOR_COMPATIBLE_FLAG=\"003\" SWVERSION=\"1.20\""));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, RecordingMessageBoxes::Kind::okCancel);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::warning);
    EXPECT_EQ(browser.openedArguments(), juce::StringArray({web.updateUrl}));
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());
}

TEST_F(DeviceHolderState, AnUnrelatedVolumeComingOrGoingChangesNothing)
{
    const auto stick = volumeFolder("stick");
    stick.createDirectory();
    mounts.mount(stick.getFullPathName(), "vfat", osal::DriveKind::removable);
    announceArrival(stick);
    announceRemoval(stick);
    EXPECT_FALSE(holder->isDeviceConnected());
    EXPECT_EQ(web.firmwareChecks, 0);
    EXPECT_TRUE(boxes.shown.empty() && windowRequests.empty());

    const auto root = mountTestDevice("");
    announceArrival(root);
    // The device's own arrival asked for the window to open. Clearing that request means whatever
    // is recorded afterwards was caused by the stick.
    windowRequests.clear();
    // announceRemoval took the stick out of the mount table, so it is mounted again for the second
    // round.
    mounts.mount(stick.getFullPathName(), "vfat", osal::DriveKind::removable);
    announceArrival(stick);
    announceRemoval(stick);
    EXPECT_NE(holder->getLibraryComponent(), nullptr) << "the device stays while a stick comes and goes";
    EXPECT_TRUE(windowRequests.empty());
}

TEST_F(DeviceHolderState, RemovalClosesTheFrameTheWindowAndTheFlushedLibrary)
{
    const auto root = mountTestDevice("");
    announceArrival(root);
    ASSERT_NE(holder->getLibraryComponent(), nullptr);
    {
        // The block ends the transaction and drops the repository reference before the removal
        // closes the library they belong to.
        auto& device = *RepositoryHolder::getDeviceRepository();
        tl::TrackMd track;
        track.title = "Written before removal";
        track.location = "a.mp3";
        ScopedTransaction transaction(device);
        device.insertTrack(transaction, track);
        transaction.commit();
    }
    // A download must be running for the removal to have something to cancel.
    web.downloading = true;
    announceRemoval(root);

    EXPECT_EQ(holder->getLibraryComponent(), nullptr);
    EXPECT_FALSE(holder->isDeviceConnected());
    EXPECT_EQ(windowRequests, std::vector<bool>({true, false}));
    EXPECT_EQ(web.downloadCancels, 1) << "a running firmware download is cancelled";
    EXPECT_FALSE(RepositoryHolder::hasDeviceRepository());
    // The device is a plain folder, so its file can still be read after the unmount. A separate
    // sqlite tool finding the title shows that the row reached the file before the library was
    // closed.
    const auto db = root.getChildFile(".Vantrelle/music.db").getFullPathName().toStdString();
    EXPECT_EQ(sqliteToolQuery(db, "SELECT title FROM tracks;"), "Written before removal");
    EXPECT_EQ(sqliteToolQuery(db, "PRAGMA integrity_check;"), "ok");
}

TEST_F(DeviceHolderState, TheLinkShowsInTheOpenWindowWithoutDeviceAndOpensThePurchasePage)
{
    FakeWebBrowser browser(fresh.folder);
    web.buyUrl = "https://shop.example/buy?$(touch pwned)";
    holder->setSize(400, 300);
    EXPECT_FALSE(holder->getLink().isVisible());
    EXPECT_FALSE(holder->isInitiallyOpen());
    holder->openStateChanged(true);
    EXPECT_TRUE(holder->getLink().isVisible());
    // In a 400 by 300 holder the link is centred across and sits 5 pixels below the middle: x =
    // (400 - 138) / 2 = 131 and y = (300 - 18) / 2 + 5 = 146.
    EXPECT_EQ(holder->getLink().getBounds(), juce::Rectangle<int>((400 - 138) / 2, (300 - 18) / 2 + 5, 138, 18));
    EXPECT_EQ(holder->getLink().getLabel().findColour(juce::Label::textColourId), juce::Colour(0xffff00ff));

    // triggerClick posts the click as a message, so the browser is not started until the loop
    // below has run.
    holder->getLink().getButton().triggerClick();
    runMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(browser.openedArguments(), juce::StringArray({web.buyUrl}));
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());

    holder->openStateChanged(false);
    EXPECT_FALSE(holder->getLink().isVisible());
}
} // namespace
