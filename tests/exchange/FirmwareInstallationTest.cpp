// Firmware installation on the test device with its simulated reboot.
#include "exchange/firmware/FirmwareTrailer.h"
#include "foundation/dialogs/ProgressInterface.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "musicdb/upgrade/LibraryUpgradeDialogs.h"
#include "tests/exchange/support/FirmwareDeviceFixture.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"

namespace
{
using testing::InSequence;

// Keeps each text in order of arrival, repeats included, so that a test can tell from the count
// and the index how long a stage lasted.
class RecordingProgress : public ProgressInterface
{
public:
    juce::StringArray texts;
    void setText(const juce::String& text) override { texts.add(text); }
    void setProgress(double) override {}
};

class FirmwareInstallation : public FirmwareDeviceFixture
{
protected:
    RecordingMessageBoxes boxes;

    // Leaves out choosers, dialogs and questions, so expectations can name the plain messages
    // alone.
    juce::StringArray boxTitles() const
    {
        juce::StringArray titles;
        for (const auto& box : boxes.shown)
            if (box.kind == RecordingMessageBoxes::Kind::message)
                titles.add(box.title);
        return titles;
    }

    // Checks how a failed installation ends: the upgrade state it stopped in, a single failure
    // message and no firmware file on the device. The titles are compared as a whole list, so a
    // test that installs twice has to clear boxes.shown in between. The version names the file to
    // look for.
    void expectFailedWithoutFirmwareFile(int state, const juce::String& version = "1.30")
    {
        EXPECT_EQ(link->getUpgradeState(), state);
        EXPECT_EQ(boxTitles(), juce::StringArray("could_not_upgrade_device_title"));
        EXPECT_FALSE(deviceFolder().getChildFile(version + ".vfw").exists());
    }
};

TEST(FirmwareTrailer, OnlyALowerCaseDigestOfEveryEarlierByteAtFullLengthPasses)
{
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("f.vfw");
    struct Case
    {
        const char* length;
        bool upperCase, passes;
    };
    // The fields are the length text, whether the digest is in capitals, and the expected result.
    // Two cases share the length "32" and differ in the digest's letter case alone, so that case
    // decides between them.
    for (const auto& c : {Case{"20", false, true}, Case{"32", false, true}, Case{"32", true, false}, Case{"16", false, false}})
    {
        writeFirmwareFile(file, c.length);
        if (c.upperCase)
        {
            // The digest is the file's last 32 characters. It is read back from a valid file and
            // written again in capitals, so the check fails on letter case and not on a wrong
            // digest.
            const auto lower = juce::String(runTool("tail", {"-c", "32", file.getFullPathName().toStdString()}));
            writeFirmwareFile(file, c.length, lower.toUpperCase());
        }
        EXPECT_EQ(firmware::checkFileMd5Trailer(file), c.passes) << c.length << (c.upperCase ? " upper" : "");
    }
    writeFirmwareFile(file);
    const auto path = file.getFullPathName().toStdString();
    // Recomputes the digest with md5sum, independently of the program's own code. The 34 bytes
    // left out are the 32 digest characters and the two bytes ahead of them.
    EXPECT_EQ(runTool("sh", {"-c", "head -c -34 '" + path + "' | md5sum | cut -c1-32 | tr -d '\\n'"}),
              runTool("tail", {"-c", "32", path}));

    // 33 characters are one short of the 34 bytes left out above, so no complete trailer fits. A
    // file that does not exist gets the same answer, false, and not an error.
    file.replaceWithText(juce::String::repeatedString("x", 33));
    EXPECT_FALSE(firmware::checkFileMd5Trailer(file));
    EXPECT_FALSE(firmware::checkFileMd5Trailer(file.getSiblingFile("missing.vfw")));
}

TEST_F(FirmwareInstallation, AZipIsUnpackedTheDeviceRebootsAndTheVersionIsSaved)
{
    {
        // The sequence ends with this block and ties the five expectations together: listening for
        // volume changes stops before the device is disconnected, and it is on again before the
        // device counts as connected.
        InSequence order;
        EXPECT_CALL(deviceLibrary, setListeningForVolumeChanges(false));
        // The first disconnect lands here and not on the looser expectation below, because in a
        // sequence that one cannot match until this one is satisfied. The check inside runs at the
        // moment of the call, which proves that the copy has not happened yet.
        EXPECT_CALL(deviceLibrary, setDeviceConnected(false)).WillOnce([&] {
            EXPECT_FALSE(deviceFolder().getChildFile("1.30.vfw").exists()) << "disconnected before the copy";
        });
        EXPECT_CALL(deviceLibrary, setDeviceConnected(false)).Times(testing::AtLeast(0)); // the eject's
        EXPECT_CALL(deviceLibrary, setListeningForVolumeChanges(true));
        EXPECT_CALL(deviceLibrary, setDeviceConnected(true));
    }
    EXPECT_TRUE(link->installFirmware(firmwarePackage(), "1.30"));

    // Licenses is on the device before an installation, as the last test shows, so its absence
    // here means that the run went far enough to change the device.
    EXPECT_FALSE(deviceFolder().getChildFile("Licenses").exists());
    EXPECT_TRUE(firmware::checkFileMd5Trailer(deviceFolder().getChildFile("1.30.vfw")));
    EXPECT_TRUE(control.requests.contains("eject"));
    EXPECT_EQ(link->getFirmwareVersion(), "1.30");
    ASSERT_EQ(boxes.shown.back().title, "firmware_updated_succesfully_title");
    EXPECT_EQ(boxes.shown.back().icon, MessageBoxIcon::none);
    ASSERT_FALSE(deviceFolder().getChildFile("music.db").exists());
    for (const auto& box : boxes.shown)
        EXPECT_NE(box.title, juce::translate("upgrade_database")) << "a device without a library has none to upgrade";
    // The setting is read after the link is gone, so the test sees the value that outlives it.
    link.reset();
    EXPECT_EQ(settings::getUserSettings().getValue(settings::keys::savedFirmwareVersion), "1.30");
}

TEST_F(FirmwareInstallation, APlainPackageArrivesAsTheFirmwareFile)
{
    // A package that is not a zip is copied with its content unchanged, and the file on the device
    // takes its name from the version, not from the package's extension.
    const auto plain = writeFirmwareFile(packages.getChildFile("1.30.bin"));
    EXPECT_TRUE(link->installFirmware(plain, "1.30"));
    EXPECT_EQ(deviceFolder().getChildFile("1.30.vfw").loadFileAsString(), plain.loadFileAsString());
}

TEST_F(FirmwareInstallation, APackageThatFailsTheCopyOrCheckLeavesNoFirmwareFile)
{
    const auto other = writeFirmwareFile(packages.getChildFile("other.vfw"));
    const auto bad = writeFirmwareFile(packages.getChildFile("bad.vfw"), "20", juce::String::repeatedString("0", 32));
    // The first zip holds no entry with the expected name. The second has the right name for its
    // package but carries a digest set by hand, so it fails the trailer check. Both end in state
    // 2, before an eject is requested.
    for (const auto& package : {writeZip(packages.getChildFile("1.30.zip"), {{"other.vfw", other}}),
                                writeZip(packages.getChildFile("1.31.zip"), {{"1.31.vfw", bad}})})
    {
        boxes.shown.clear();
        CapturingLogger logger;
        juce::Logger::setCurrentLogger(&logger);
        EXPECT_FALSE(link->installFirmware(package, "1.30"));
        // JUCE keeps just a pointer to the logger, so it has to be taken back before this local
        // object ends with the loop round.
        juce::Logger::setCurrentLogger(nullptr);
        // Both calls pass "1.30", but the file to look for is named after the package, so 1.31.zip
        // must leave no 1.31.vfw behind.
        expectFailedWithoutFirmwareFile(2, package.getFileNameWithoutExtension());
        EXPECT_TRUE(logger.lines.joinIntoString("\n").contains("Firmwareupgrade: Failed To Copy File"));
        EXPECT_FALSE(control.requests.contains("eject"));
    }
}

TEST_F(FirmwareInstallation, AnEntryLeadingOutOfTheDeviceFolderWritesNothingThere)
{
    const auto inside = writeFirmwareFile(packages.getChildFile("1.30.vfw"));
    // The path ../x leads to the parent of the folder it is unpacked into. The zip also holds a
    // valid 1.30.vfw, yet one bad entry fails the whole package and that file is not left on the
    // device either.
    EXPECT_FALSE(link->installFirmware(writeZip(packages.getChildFile("1.30.zip"), {{"../x", inside}, {"1.30.vfw", inside}}), "1.30"));
    EXPECT_FALSE(root.getChildFile("x").exists());
    expectFailedWithoutFirmwareFile(2);
}

TEST_F(FirmwareInstallation, AnOlderDeviceDatabaseIsUpgradedBeforeTheRebootOrTheFirmwareFileGoes)
{
    LibraryUpgradeDialogs hook;
    RepositoryHolder::setUpgradeHook(hook);
    const auto database = deviceFolder().getChildFile("music.db");
    // The device library starts at schema 676, and with the upgrade dialogs set as the hook the
    // installation brings it to 677. The box indexes below carry the order: the upgrade is shown
    // before the firmware installation.
    makeOldSchema(database, 676);
    EXPECT_TRUE(link->installFirmware(firmwarePackage(), "1.30"));
    EXPECT_EQ(sqliteToolQuery(database.getFullPathName().toStdString(), "PRAGMA user_version;"), "677");
    ASSERT_GE(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].title, juce::translate("upgrade_database"));
    EXPECT_EQ(boxes.shown[2].title, "installing_firmware_title") << "then the reboot wait";

    RepositoryHolder::closeDeviceRepository();
    // This hook does nothing, so the database stays old. The installation then has to stop in
    // state 4, take its firmware file away again and request no eject.
    RepositoryHolder::setUpgradeHook([](const juce::String&, const juce::String&, bool) {});
    boxes.shown.clear();
    control.requests.clear();
    // Boxes, requests and the step counter carry over from the first run, so they are reset for
    // the second.
    steps = 0;
    makeOldSchema(database.getSiblingFile("fresh.db"), 676);
    // The first run has upgraded this database. It is replaced by another one at 676, as otherwise
    // the second run would find nothing to upgrade.
    database.deleteFile();
    database.getSiblingFile("fresh.db").moveFileTo(database);
    EXPECT_FALSE(link->installFirmware(firmwarePackage("1.31"), "1.31"));
    expectFailedWithoutFirmwareFile(4, "1.31");
    EXPECT_FALSE(control.requests.contains("eject"));
}

TEST_F(FirmwareInstallation, ARefusedEjectWaitsForTheUserToPullTheDeviceAtMostTwoMinutes)
{
    // The eject is refused, so the device leaves at step 30, when the user pulls it, and is back
    // at step 40. The wait therefore ends after 40 sleeps.
    control.opens = false;
    leaveAfterSteps = 30;
    returnAfterSteps = 40;
    RecordingProgress progress;
    // The wait is called directly here, so the link is registered by hand and taken off the list
    // again as soon as the wait is over.
    volumes::FileSystemVolumeChangeListener::addListener(link.get());
    link->waitForDeviceReboot(progress);
    volumes::FileSystemVolumeChangeListener::removeListener(link.get());
    EXPECT_EQ(sleeps.size(), 40u);
    ASSERT_GE(progress.texts.size(), 3);
    EXPECT_EQ(progress.texts[1], "could_not_unmount_vantrelle_message");
    EXPECT_EQ(progress.texts[2], "device_ejected_message") << "at once when the device left";

    sleeps.clear();
    // With -1 and a refused eject the device never leaves. The wait gives up after 120 sleeps, one
    // for each second of the two minutes, and the installation ends in state 3.
    leaveAfterSteps = -1;
    EXPECT_FALSE(link->installFirmware(firmwarePackage(), "1.30"));
    EXPECT_EQ(sleeps.size(), 120u);
    expectFailedWithoutFirmwareFile(3);
}

TEST_F(FirmwareInstallation, TheRebootWaitShowsItsStagesAndEndsAfterEightMinutesWithoutTheDevice)
{
    // The eject works here, so the device leaves at the start and does not come back, which makes
    // the wait run for its full 480 sleeps.
    leaveAfterSteps = -1;
    RecordingProgress progress;
    link->waitForDeviceReboot(progress);
    EXPECT_EQ(sleeps.size(), 480u);
    // Two opening texts are followed by seven "rebooting" texts at indexes 2 to 8 and 464
    // "installing" texts at 9 to 472, which makes 473. The last two groups come to 471 against 480
    // sleeps, so not each sleep adds a text.
    ASSERT_EQ(progress.texts.size(), 2 + 7 + 464);
    EXPECT_EQ(progress.texts[0], "installing_firmware_message");
    EXPECT_EQ(progress.texts[1], "device_ejected_message");
    for (int index = 2; index < 9; ++index)
        EXPECT_EQ(progress.texts[index], "rebooting_device_message");
    EXPECT_EQ(progress.texts[9], "installing_firmware_message");
    EXPECT_EQ(progress.texts[472], "installing_firmware_message");
}

TEST_F(FirmwareInstallation, ADeviceBackWithAnotherVersionFailsAndKeepsTheSavedVersion)
{
    // The simulated device returns with 1.29 although 1.30 was installed. The reported version
    // decides the result, and the saved one must stay as it was before the attempt.
    returningVersion = "1.29";
    const auto saved = link->getSavedFirmwareVersion();
    EXPECT_FALSE(link->installFirmware(firmwarePackage(), "1.30"));
    EXPECT_EQ(boxTitles(), juce::StringArray("could_not_upgrade_device_title"));
    EXPECT_EQ(link->getSavedFirmwareVersion(), saved);
}

TEST_F(FirmwareInstallation, AMissingPackageOrDeviceEndsBeforeAnythingChanges)
{
    // Set ahead of both attempts, so neither may get as far as switching the volume listening.
    EXPECT_CALL(deviceLibrary, setListeningForVolumeChanges(testing::_)).Times(0);
    EXPECT_FALSE(link->installFirmware(packages.getChildFile("none.zip"), "1.30"));
    // The package is valid in the second attempt, so the unmounted device is the reason for its
    // failure, and the two titles below follow that order.
    mounts.unmount(root.getFullPathName());
    EXPECT_FALSE(link->installFirmware(firmwarePackage(), "1.30"));
    EXPECT_EQ(boxTitles(), juce::StringArray("fiwmware_file_corrupt_title", "device_is_not_connected_title"));
    EXPECT_TRUE(deviceFolder().getChildFile("Licenses").exists());
}
} // namespace
