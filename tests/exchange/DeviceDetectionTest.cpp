/*
 * Checks how the link finds a device among mounted volumes, reads its system file, judges
 * compatibility and reacts to mount notices. The tests build volumes as folders, enter them in the
 * fixture's mount table and query the link, whose answers about the device folder follow the table
 * and the files as they are at the time of the call. Several cases are therefore set up by
 * changing one of these between two calls. The saved firmware version is tied to the link's
 * construction and destruction instead, so its test rebuilds the link.
 */
#include "foundation/errors/ConnectionErrorException.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ToolRunner.h"

namespace
{
using DeviceDetection = DeviceFixture;

TEST_F(DeviceDetection, TheRemovableVolumeWhoseMountPointSortsFirstIsTheDevice)
{
    // Mounted in reverse order, so that taking the first volume in mount order would give b-stick
    // and fail.
    const auto second = mountDevice("b-stick");
    const auto first = mountDevice("a-stick");

    EXPECT_EQ(link->findDeviceFolder(), first.getChildFile(".Vantrelle").getFullPathName());
    EXPECT_TRUE(link->isDeviceConnected());
    EXPECT_EQ(link->getDeviceFolderPath(), first.getFullPathName() + "/.Vantrelle/");
    EXPECT_EQ(RepositoryHolder::getDeviceMusicDbPath(), first.getFullPathName() + "/.Vantrelle/music.db");

    mounts.unmount(first.getFullPathName());
    EXPECT_EQ(link->getDeviceFolderPath(), second.getFullPathName() + "/.Vantrelle/") << "nothing is cached";
}

// Each volume misses one condition. The first four have a system file but the wrong drive kind;
// the last two are removable but have no regular file at .Vantrelle/system.xml.
TEST_F(DeviceDetection, OnlyARemovableVolumeWithASystemFileIsTheDevice)
{
    mountDevice("fixed", deviceSystemXml(), osal::DriveKind::fixed, "ext4");
    mountDevice("optical", deviceSystemXml(), osal::DriveKind::optical, "iso9660");
    mountDevice("network", deviceSystemXml(), osal::DriveKind::network, "nfs4");
    mountDevice("ram", deviceSystemXml(), osal::DriveKind::ram, "tmpfs");
    const auto withoutSystemFile = volumeFolder("no-system-file");
    withoutSystemFile.getChildFile(".Vantrelle").createDirectory();
    mounts.mount(withoutSystemFile.getFullPathName(), "vfat", osal::DriveKind::removable);
    const auto systemFolder = volumeFolder("system-folder");
    // A directory with the file's name must not pass for it, so a check for mere existence would
    // fail here.
    systemFolder.getChildFile(".Vantrelle/system.xml").createDirectory();
    mounts.mount(systemFolder.getFullPathName(), "vfat", osal::DriveKind::removable);

    EXPECT_EQ(link->findDeviceFolder(), "");
    EXPECT_FALSE(link->isDeviceConnected());
    // Without a device the folder is empty and the paths shrink to the root of the file system, so
    // a caller must ask isDeviceConnected() before using them.
    EXPECT_EQ(link->getDeviceFolderPath(), "/");
    EXPECT_EQ(RepositoryHolder::getDeviceMusicDbPath(), "/music.db");
    EXPECT_EQ(link->getFirmwareVersion(), "");
}

// Stands for a system whose mount table cannot be read. The exception must be turned into an empty
// folder inside the link and not reach the caller.
class ThrowingMountTable : public osal::IMountTable
{
public:
    std::vector<osal::MountedVolume> getMountedVolumes() const override
    {
        throw std::runtime_error("mount table unreadable");
    }
};

TEST_F(DeviceDetection, AFailingMountTableGivesNoDeviceAndAnErrorLine)
{
    ThrowingMountTable broken;
    const DeviceCommunication brokenLink({broken, control, [](int) {}});
    CapturingLogger logger;
    // Installed after the link is built, so that the single expected line can come only from the
    // search.
    juce::Logger::setCurrentLogger(&logger);
    const auto folder = brokenLink.findDeviceFolder();
    // Cleared before the checks, because a failing ASSERT returns early and would leave the global
    // pointer on a destroyed local logger.
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_EQ(folder, "");
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].startsWith("ERR")) << logger.lines[0];
    EXPECT_TRUE(logger.lines[0].endsWith("Something went wrong when trying to access Vantrelle Device")) << logger.lines[0];
}

TEST_F(DeviceDetection, ProductInformationIsReadFromTheSystemFile)
{
    mountDevice("stick");
    EXPECT_EQ(link->getEditorCompatibleFlag(), "002");
    EXPECT_EQ(link->getFirmwareVersion(), "1.20");
    EXPECT_EQ(link->getSerialNumber(), "VX-0042");
    // An attribute that the element lacks reads as an empty text, not as an error.
    EXPECT_EQ(link->getProductInformation("MODEL"), "");
    EXPECT_EQ(link->getRequiredCompatibleFlag(), "002");
}

TEST_F(DeviceDetection, ASystemFileThatDoesNotParseOrLacksTheElementGivesEmptyTexts)
{
    const auto root = mountDevice("stick");
    const auto systemFile = root.getChildFile(".Vantrelle/system.xml");
    // In turn: XML cut off inside the tag, plain text, the element nested one level too deep, and
    // an empty file. The device still counts as connected for each, because detection asks for the
    // file and not for its content.
    for (const char* text : {"<SYSTEM><PRODUCTINFORMATION SWVERSION=\"1.0\"", "not xml at all",
                             "<SYSTEM><INFO><PRODUCTINFORMATION SWVERSION=\"1.0\"/></INFO></SYSTEM>", ""})
    {
        systemFile.replaceWithText(text);
        EXPECT_TRUE(link->isDeviceConnected());
        EXPECT_EQ(link->getFirmwareVersion(), "") << text;
        EXPECT_EQ(link->getEditorCompatibleFlag(), "") << text;
        EXPECT_FALSE(link->isDeviceCompatible()) << text;
    }
}

// The file is rewritten for each case on one mounted volume, and the link must judge the new
// content. The database part then starts from the default system file, so that the database
// version alone decides its two results.
TEST_F(DeviceDetection, CompatibilityFollowsTheFlagTheFirmwareAndTheDatabaseVersion)
{
    const auto root = mountDevice("stick");
    const auto systemFile = root.getChildFile(".Vantrelle/system.xml");
    struct Case
    {
        const char* attributes;
        bool compatible;
    };
    // The flag is compared as a number, so "2", "02" and "002" all match, while a missing or
    // non-numeric one is refused. The firmware version is compared as text: exactly "0" is
    // refused, but "0.0" and a missing attribute pass.
    const Case cases[] = {
        {"EDITOR_COMPATIBLE_FLAG=\"2\" SWVERSION=\"1.20\"", true},
        {"EDITOR_COMPATIBLE_FLAG=\"02\" SWVERSION=\"1.20\"", true},
        {"EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"1.20\"", true},
        {"EDITOR_COMPATIBLE_FLAG=\"003\" SWVERSION=\"1.20\"", false},
        {"EDITOR_COMPATIBLE_FLAG=\"abc\" SWVERSION=\"1.20\"", false},
        {"SWVERSION=\"1.20\"", false},
        {"EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"0\"", false},
        {"EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"0.0\"", true},
        {"EDITOR_COMPATIBLE_FLAG=\"002\"", true},
    };
    for (const auto& c : cases)
    {
        systemFile.replaceWithText(deviceSystemXml(c.attributes));
        EXPECT_EQ(link->isDeviceCompatible(), c.compatible) << c.attributes;
    }

    systemFile.replaceWithText(deviceSystemXml());
    const auto database = root.getChildFile(".Vantrelle/music.db").getFullPathName();
    // Opening creates the database with the current version, and the reset closes it at once so
    // that the outside tool can change the file.
    DatabaseFile::open(database, MusicRepository::libraryFlags).reset();
    EXPECT_TRUE(link->isDeviceCompatible()) << "a current database";
    // Changes the stored version number and leaves the tables alone, so the refusal below comes
    // from the number.
    runTool("sqlite3", std::vector<std::string>{database.toStdString(), "PRAGMA user_version = 676"});
    EXPECT_FALSE(link->isDeviceCompatible()) << "a database of another version";
}

// A caller must check for a device first: its absence is an exception here, not a false. The
// exception is caught by hand so that its message can be checked too.
TEST_F(DeviceDetection, CompatibilityWithoutADeviceThrows)
{
    try
    {
        (void)link->isDeviceCompatible();
        FAIL() << "no exception";
    }
    catch (const ConnectionErrorException& error)
    {
        EXPECT_TRUE(juce::String(error.what()).startsWith("Device not connected, should never happen")) << error.what();
    }
}

TEST_F(DeviceDetection, TheSavedFirmwareVersionIsReadAtConstructionAndWrittenAtDestruction)
{
    EXPECT_EQ(link->getSavedFirmwareVersion(), "") << "first run";

    // Must come before the value is set, or this link's destructor would overwrite "2.05" with its
    // empty version.
    link.reset(); // writes its own (empty) version back
    settings::getUserSettings().setValue(settings::keys::savedFirmwareVersion, "2.05");
    makeLink();
    EXPECT_EQ(link->getSavedFirmwareVersion(), "2.05");
    // With the stored value gone, the "2.05" found in the file below can only have been written by
    // the destructor.
    settings::getUserSettings().removeValue(settings::keys::savedFirmwareVersion);
    link.reset();
    settings::closeUserSettings();

    const auto saved = runTool("xmllint", {"--xpath", "string(/PROPERTIES/VALUE[@name='SavedFirmwareVersion']/@val)",
                                           settings::userSettingsFile().getFullPathName().toStdString()});
    // The line break is added by xmllint and is not part of the saved value.
    EXPECT_EQ(saved, "2.05\n");
}

// Leaving and returning are a sequence: a mount notice counts as a return only after the device
// has left, and notices about other volumes change neither state. At each real step the table is
// changed before the notice is sent.
TEST_F(DeviceDetection, VolumeNoticesFollowTheDeviceLeavingAndComingBack)
{
    const auto root = mountDevice("stick");
    link->volumeMounted(juce::StringArray(root.getFullPathName()));
    EXPECT_FALSE(link->hasDeviceReturned()) << "it never left";
    link->volumeUnmounted(juce::StringArray("/elsewhere"));
    EXPECT_FALSE(link->hasDeviceLeft()) << "the device is still there";

    mounts.unmount(root.getFullPathName());
    link->volumeUnmounted(juce::StringArray(root.getFullPathName()));
    EXPECT_TRUE(link->hasDeviceLeft());
    link->volumeMounted(juce::StringArray("/elsewhere"));
    EXPECT_FALSE(link->hasDeviceReturned()) << "another volume came";

    mounts.mount(root.getFullPathName(), "vfat", osal::DriveKind::removable);
    link->volumeMounted(juce::StringArray(root.getFullPathName()));
    EXPECT_TRUE(link->hasDeviceReturned());
}
} // namespace
