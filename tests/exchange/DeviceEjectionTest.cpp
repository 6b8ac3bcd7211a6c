/*
 * Checks the order of requests the link sends to the volume control when it unmounts or ejects,
 * and what it returns and prints when one is refused. The fixture's control records each request
 * as text and can be told to refuse a step, while the waits between lock tries are recorded in
 * sleeps. A full run opens the volume, locks, dismounts, allows removal, ejects and closes. Since
 * the control keeps its list between calls, tests that make several runs clear it first.
 */
#include "foundation/holders/VantrelleHolder.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/LibraryViewMocks.h"

namespace
{
class DeviceEjection : public DeviceFixture
{
protected:
    // The console lines printed while the call ran.
    template <typename Call>
    juce::String consoleOf(Call call)
    {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(DeviceEjection, WithoutADeviceNoRequestIsSent)
{
    EXPECT_FALSE(link->unmountDevice());
    EXPECT_FALSE(link->ejectDevice());
    EXPECT_TRUE(control.requests.isEmpty());
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(DeviceEjection, ALockGrantedOnTheThirdTrySleepsTwiceAndEjects)
{
    const auto root = mountDevice("stick").getFullPathName();
    // Two refusals and then a grant make three lock requests with two waits between them.
    control.lockRefusals = 2;
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    const auto console = consoleOf([&] { EXPECT_TRUE(link->ejectDevice()); });
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_EQ(control.requests, juce::StringArray("open rw " + root, "lock", "lock", "lock", "dismount", "allow removal", "eject", "close"));
    EXPECT_EQ(sleeps, std::vector<int>({500, 500}));
    EXPECT_EQ(console, "Media in Drive " + root + " has been ejected safely.\n");
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].startsWith("DBG")) << logger.lines[0];
    EXPECT_TRUE(logger.lines[0].endsWith("Success unmount driver ")) << logger.lines[0];
}

TEST_F(DeviceEjection, TwentyRefusedLocksSleepTwentyTimesAndFailAfterClosing)
{
    const auto root = mountDevice("stick").getFullPathName();
    // More refusals than the link makes tries, so the lock is never granted and the limit ends the
    // loop.
    control.lockRefusals = 1000;

    EXPECT_EQ(link->unmountVolume(root), 0);
    EXPECT_EQ(sleeps, std::vector<int>(20, 500));
    // One open, 20 locks and one close make 22, so the last lock is at index 20 and the close at
    // 21. There is a wait after the last refusal too, which gives 20 waits and not 19.
    EXPECT_EQ(control.requests.size(), 22);
    EXPECT_EQ(control.requests[20], "lock");
    EXPECT_EQ(control.requests[21], "close");
}

TEST_F(DeviceEjection, EachRefusalAfterTheLockDecidesTheResult)
{
    const auto root = mountDevice("stick").getFullPathName();
    struct Case
    {
        bool dismounts, allowsRemoval, ejects;
        int result;
        juce::StringArray requests;
        const char* console;
    };
    // Only a refused dismount makes the result 0. After it the volume counts as unmounted, so a
    // refusal to allow removal or to eject still gives 1 with the milder message. In the third
    // case eject is not even requested, though the control would grant it.
    const Case cases[] = {
        {false, true, true, 0, {"dismount", "close"}, ""},
        {true, true, false, 1, {"dismount", "allow removal", "eject", "close"}, " can be safely removed.\n"},
        {true, false, true, 1, {"dismount", "allow removal", "close"}, " can be safely removed.\n"},
        {true, true, true, 1, {"dismount", "allow removal", "eject", "close"}, " has been ejected safely.\n"},
    };
    for (const auto& c : cases)
    {
        control.requests.clear();
        control.dismounts = c.dismounts;
        control.allowsRemoval = c.allowsRemoval;
        control.ejects = c.ejects;
        // Neither 0 nor 1, so a result that was not assigned cannot pass.
        int result = -1;
        const auto console = consoleOf([&] { result = link->unmountVolume(root); });

        EXPECT_EQ(result, c.result) << c.requests.joinIntoString(",");
        // The opening steps are the same for all the cases, which list just what follows the lock.
        juce::StringArray expected("open rw " + root, "lock");
        expected.addArray(c.requests);
        EXPECT_EQ(control.requests, expected);
        EXPECT_EQ(console, c.result == 1 ? "Media in Drive " + root + c.console : juce::String());
    }
}

TEST_F(DeviceEjection, OnlyRemovableAndOpticalVolumesAreOpened)
{
    const auto fixed = mountDevice("fixed", deviceSystemXml(), osal::DriveKind::fixed, "ext4").getFullPathName();
    const auto optical = mountDevice("disc", deviceSystemXml(), osal::DriveKind::optical, "iso9660").getFullPathName();

    int result = -1;
    EXPECT_EQ(consoleOf([&] { result = link->unmountVolume(fixed); }), "Cannot eject.  Drive type is incorrect.\n");
    EXPECT_EQ(result, 0);
    // A path missing from the mount table is refused with the same message as a fixed drive.
    EXPECT_EQ(consoleOf([&] { result = link->unmountVolume("/not/mounted"); }), "Cannot eject.  Drive type is incorrect.\n");
    EXPECT_TRUE(control.requests.isEmpty()) << "no request for a wrong drive type";

    EXPECT_EQ(link->unmountVolume(optical), 1);
    // An optical volume is opened read-only, a removable one for reading and writing.
    EXPECT_EQ(control.requests[0], "open ro " + optical);

    control.requests.clear();
    control.opens = false;
    EXPECT_EQ(consoleOf([&] { result = link->unmountVolume(optical); }), "Error 2: open\n");
    EXPECT_EQ(result, 0);
    // Nothing was opened, so no close follows the failed open.
    EXPECT_EQ(control.requests, juce::StringArray("open ro " + optical));
}

TEST_F(DeviceEjection, TheDeviceLibraryIsClosedFirstAndAFailingControlGivesFalse)
{
    const auto root = mountDevice("stick").getFullPathName();
    MockDeviceLibraryHolderComponent deviceLibrary;
    VantrelleHolder::getInstance()->setDeviceLibraryHolderComponent(&deviceLibrary);
    // Expected once for each of the two ejections. The check inside fails if a request was sent
    // before the library was told, which is why the list is cleared between them.
    EXPECT_CALL(deviceLibrary, setDeviceConnected(false)).Times(2).WillRepeatedly([&] {
        EXPECT_TRUE(control.requests.isEmpty()) << "closed before any request";
    });

    EXPECT_TRUE(link->ejectDevice());
    control.requests.clear();
    // The exception from the control must be caught by the link and become a plain false.
    control.throwsOnOpen = true;
    EXPECT_FALSE(link->ejectDevice());

    // The holder outlives this test and the mock does not, so the pointer must be taken back.
    VantrelleHolder::getInstance()->setDeviceLibraryHolderComponent(nullptr);
}
} // namespace
