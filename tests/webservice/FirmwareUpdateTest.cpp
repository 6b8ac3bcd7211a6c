// The firmware update service against the loopback server, with the test device of the installation
// tests and its simulated reboot.
#include "foundation/dialogs/ProgressInterface.h"
#include "tests/exchange/support/FirmwareDeviceFixture.h"
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/webservice/support/WebServiceHarness.h"
#include "webservice/errors/WebServiceExceptions.h"
#include "webservice/firmware/DownloadProgressDialog.h"

#include <sys/stat.h>

namespace
{
using Kind = RecordingMessageBoxes::Kind;

// A progress dialog window that stays open until its job ends, as the real one does; whileOpen runs
// once on the message thread as it opens.
class JobWindow : public FakeDialogWindow
{
public:
    JobWindow(const DialogResource& resource, juce::NativeDialog& dialog, std::function<void()> whileOpen)
        : FakeDialogWindow(resource, dialog, {}), whileOpen(std::move(whileOpen))
    {
    }
    // The flag is set after the base class has taken the value, so runModal() cannot return before
    // the base has finished with it.
    void end(int value) override
    {
        FakeDialogWindow::end(value);
        ended = true;
    }
    // The callback runs first, then this thread sleeps in steps of a millisecond until end() has
    // been called. Since the thread is busy here, end() has to come from the job's thread or from
    // the callback itself, which is why the flag is atomic. A job that never ends would hang the
    // test.
    int runModal() override
    {
        if (whileOpen)
            whileOpen();
        while (!ended)
            juce::Thread::sleep(1);
        return 1;
    }

private:
    std::function<void()> whileOpen;
    std::atomic<bool> ended{false};
};

// Boxes whose progress dialogs run their jobs to the end unless a script is queued for them.
class PatientBoxes : public RecordingMessageBoxes
{
public:
    std::function<void()> whileProgressOpen;

    int runDialog(juce::NativeDialog& dialog, const DialogResource& resource) override
    {
        // Other dialogs, and a progress dialog for which an answer is still queued, go to the base
        // class. A test that queues one answer for an earlier box therefore still gets the patient
        // window, provided that box has used the answer up.
        if (juce::String(resource.name) != "IDD_PROGRESS_DIALOG" || !answers.empty())
            return RecordingMessageBoxes::runDialog(dialog, resource);
        // The base class is bypassed on this path, so the dialog is recorded by hand. Its kind
        // lets shownBoxes() filter it out again.
        shown.push_back({Kind::dialog, MessageBoxIcon::none, {}, resource.name});
        JobWindow window(resource, dialog, whileProgressOpen);
        return dialog.runInWindow(window);
    }
};

class RecordingProgress : public ProgressInterface
{
public:
    std::vector<double> values;
    void setText(const juce::String&) override {}
    void setProgress(double value) override { values.push_back(value); }
};

// A GET request's query fields, decoded, in order.
juce::URL fieldsOf(const LoopbackHttpServer::Request& request)
{
    // The host is only there to make a complete address for juce::URL to parse; nothing is
    // requested from it.
    return juce::URL("http://127.0.0.1/?" + juce::String(request.query));
}

juce::StringArray fieldNames(const LoopbackHttpServer::Request& request)
{
    return fieldsOf(request).getParameterNames();
}

std::string field(const LoopbackHttpServer::Request& request, const std::string& name)
{
    const auto fields = fieldsOf(request);
    const int index = fields.getParameterNames().indexOf(juce::String(name));
    // The marker keeps a missing field apart from one that was sent empty, which gives "".
    return index >= 0 ? fields.getParameterValues()[index].toStdString() : "<absent>";
}

class FirmwareUpdate : public FirmwareDeviceFixture
{
protected:
    // The order of these members matters: the temporary folder lies under the harness's home, and
    // the TMPDIR variable needs the folder's path. They are destroyed in reverse, so the variable
    // is restored while the harness still exists.
    WebServiceHarness web;
    PatientBoxes boxes;
    // The system's temporary folder, of this test alone.
    juce::File temporary = web.home.getChildFile("tmp");
    ScopedEnvironmentVariable temporaryFolder{"TMPDIR", temporary.getFullPathName().toStdString()};
    std::string versionReply = "<firmware><version>1.30</version><SessionID>77</SessionID></firmware>";
    std::string downloadReply, package;
    // Whether the reply with the package states its length; the progress test switches it off.
    bool packageSendsLength = true;

    FirmwareUpdate()
    {
        // The singleton gets a plain pointer, so code that asks for the device communication
        // reaches the test device, while link goes on owning the object.
        DeviceCommunication::singletonHolder.instance = link.get();
        temporary.createDirectory();
        juce::MemoryBlock bytes;
        firmwarePackage("dfw_1.30").loadFileAsData(bytes);
        package.assign(static_cast<const char*>(bytes.getData()), bytes.getSize());
        downloadReply = "<download url=\"" + web.server.address("/package") + "\"/>";
        // The handler reads the reply members at each request, so a test can change them after
        // construction, even between two calls. Paths not named here, the event reports among
        // them, are answered with a plain success document.
        web.server.answer([this](const LoopbackHttpServer::Request& request) {
            if (request.path == "/CheckFirmwareVersionUrl")
                return LoopbackHttpServer::Reply{200, versionReply};
            if (request.path == "/FirmwareDownloadUrl")
                return LoopbackHttpServer::Reply{200, downloadReply};
            if (request.path == "/package")
                return LoopbackHttpServer::Reply{200, package, {}, packageSendsLength};
            return LoopbackHttpServer::Reply{200, "<ok/>"};
        });
    }
    // Members of this class are destroyed after this body and the base fixture after them.
    // Releasing the link here ends it while the web harness and the boxes still exist.
    ~FirmwareUpdate() override { link.reset(); }

    std::vector<RecordingMessageBoxes::Shown> shownBoxes() const
    {
        std::vector<RecordingMessageBoxes::Shown> shown;
        // Progress dialogs and the startup data box are left out, so that tests can count just the
        // boxes that concern the update.
        for (const auto& box : boxes.shown)
            if (box.kind != Kind::dialog && box.title != "Alternate Startup Data")
                shown.push_back(box);
        return shown;
    }

    // The event names in the order in which the server received them; a report without a name
    // would appear as "<absent>".
    juce::StringArray eventsReported() const
    {
        juce::StringArray events;
        for (const auto& request : web.requestsTo("/FirmwareDownloadedUrl"))
            events.add(field(request, "eventName"));
        return events;
    }
};

TEST_F(FirmwareUpdate, TheVersionRequestNamesTheDeviceAndAMissingSessionBecomesMinusOne)
{
    juce::String version, session;
    web.client().getLatestFirmwareVersion(version, session);
    EXPECT_EQ(version, "1.30");
    EXPECT_EQ(session, "77");
    const auto request = web.requestsTo("/CheckFirmwareVersionUrl").at(0);
    EXPECT_EQ(request.method, "GET");
    // Comparing string arrays checks the order as well, so this fixes the sequence of the query
    // fields, not only their presence.
    EXPECT_EQ(fieldNames(request), juce::StringArray("clientVersion", "deviceVersion", "DSN"));
    EXPECT_EQ(field(request, "deviceVersion"), "1.20");
    EXPECT_EQ(field(request, "DSN"), "VX-0042");

    versionReply = "<firmware><version>1.30</version></firmware>";
    web.client().getLatestFirmwareVersion(version, session);
    EXPECT_EQ(session, "-1");
    // A reply without an address ends the attempt right after the request, which is enough to see
    // the session that was sent: the "-1" from above, passed on unchanged.
    downloadReply = "<download/>";
    EXPECT_FALSE(web.client().downloadAndInstallFirmware(version, session));
    EXPECT_EQ(field(web.requestsTo("/FirmwareDownloadUrl").at(0), "SessionID"), "-1");
}

TEST_F(FirmwareUpdate, AVersionThatCouldNameAnotherFolderOrNoneFailsTheRequest)
{
    // One version that climbs out of its folder, one reply without a version and one that is not
    // XML. Both ways of asking must fail with the same exception for each.
    for (const std::string& reply : {"<firmware><version>../../x</version></firmware>", "<firmware/>", "not xml"})
    {
        versionReply = reply;
        juce::String version, session;
        EXPECT_THROW(web.client().getLatestFirmwareVersion(version, session), ConnectionErrorException) << reply;
        EXPECT_THROW(web.client().checkForNewFirmware(), ConnectionErrorException) << reply;
    }
    // Here the bad version is passed in directly, without the check made when a version reply is
    // read. The download has to refuse it by itself, before it contacts the server.
    EXPECT_FALSE(web.client().downloadAndInstallFirmware("../../x", "1"));
    EXPECT_TRUE(web.requestsTo("/FirmwareDownloadUrl").empty());
    EXPECT_FALSE(temporary.getChildFile("x.zip").exists());
}

TEST_F(FirmwareUpdate, TheUpgradeIsOfferedWithTheTextsThatFitTheDevice)
{
    struct Case
    {
        const char* deviceVersion;
        int databaseVersion; // 0: no database
        const char* webVersion;
        const char* offered; // empty: nothing shown
    };
    // Version "0" gets the texts for a restored device, and 1.20 is older than the 1.30 on offer.
    // In the third case the versions are equal and the database with version 676 alone causes the
    // offer. In the last case neither reason applies and no box appears.
    const Case cases[] = {{"0", 0, "1.30", "device_driver_restored_upgrade_title"},
                          {"1.20", 0, "1.30", "firmware_to_old_upgrade_title"},
                          {"1.30", 676, "1.30", "firmware_to_old_upgrade_title"},
                          {"1.30", 0, "1.30", ""}};
    for (const auto& c : cases)
    {
        // The device folder is shared by all cases, so each one rewrites the version and removes
        // the database that the case before may have left.
        deviceFolder().getChildFile("system.xml").replaceWithText(
            deviceSystemXml(juce::String("EDITOR_COMPATIBLE_FLAG=\"002\" SWVERSION=\"") + c.deviceVersion + "\""));
        deviceFolder().getChildFile("music.db").deleteFile();
        if (c.databaseVersion != 0)
            makeOldSchema(deviceFolder().getChildFile("music.db"), c.databaseVersion);
        versionReply = std::string("<firmware><version>") + c.webVersion + "</version></firmware>";
        // The boxes are collected across cases too; without this the count of one below would fail
        // from the second case on.
        boxes.shown.clear();
        web.client().checkDeviceFirmware();
        const auto shown = shownBoxes();
        if (*c.offered == 0)
        {
            EXPECT_TRUE(shown.empty()) << c.deviceVersion;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.deviceVersion;
        EXPECT_EQ(shown[0].kind, Kind::okCancel);
        EXPECT_EQ(shown[0].title, c.offered);
        EXPECT_EQ(shown[0].buttons, juce::StringArray("upgrade", "later"));
    }
    // No answer was queued for any of the boxes, so each offer was declined.
    EXPECT_TRUE(web.requestsTo("/FirmwareDownloadUrl").empty()) << "later downloads nothing";
}

TEST_F(FirmwareUpdate, ASecondCheckDuringTheFirstsBoxReturnsAtOnce)
{
    struct NestedCheck : PatientBoxes
    {
        bool showNativeOkCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                                   const juce::String& ok, const juce::String& cancel) override
        {
            // The base class records the box, then the second check runs while the first is still
            // waiting for the answer. If it were let through, it would request the version again
            // and open this box again, and both counts below would exceed one. Returning false
            // declines the offer.
            PatientBoxes::showNativeOkCancelBox(icon, title, message, ok, cancel);
            Communication::getInstance()->checkDeviceFirmware();
            return false;
        }
    } nested;
    web.client().checkDeviceFirmware();
    EXPECT_EQ(web.requestsTo("/CheckFirmwareVersionUrl").size(), 1u);
    EXPECT_EQ(std::count_if(nested.shown.begin(), nested.shown.end(), [](const auto& box) { return box.kind == Kind::okCancel; }), 1);
}

TEST_F(FirmwareUpdate, NothingNewerIsSaidAndAFailingRequestReachesTheCommand)
{
    // The device has version 1.20 as well, so nothing newer exists. A check asked for by the user
    // says so in a box instead of ending silently.
    versionReply = "<firmware><version>1.20</version></firmware>";
    web.client().checkForNewFirmware();
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes()[0].title, "no_firmware_upgrade_available_title");
    web.server.stop();
    EXPECT_THROW(web.client().checkForNewFirmware(), ConnectionErrorException);
}

TEST_F(FirmwareUpdate, TheProgressRunsAgainstThirtyMebibytesWhenTheServerNamesNoLength)
{
    package.append(100000, 'x'); // a length up to one block counts as none
    for (const bool sendsLength : {true, false})
    {
        packageSendsLength = sendsLength;
        // The stream moves into the download, so a plain pointer is kept for reading its size
        // afterwards. It must not be used once the download has gone at the end of the pass.
        juce::MemoryOutputStream* received = nullptr;
        auto output = std::make_unique<juce::MemoryOutputStream>();
        received = output.get();
        DownloadProgressDialog download(juce::URL(web.server.address("/package")), std::move(output));
        download.open();
        RecordingProgress progress;
        download.download(progress);
        EXPECT_EQ(received->getDataSize(), package.size());
        // An assertion, because back() on an empty vector is undefined.
        ASSERT_FALSE(progress.values.empty());
        // With a known length the last value is the full 1.0. Without one the bytes received are
        // divided by 30 * 1024 * 1024 = 31457280, so 3145728 bytes would end at 0.1.
        EXPECT_DOUBLE_EQ(progress.values.back(), sendsLength ? 1.0 : package.size() / 31457280.0);
    }
}

TEST_F(FirmwareUpdate, AnUnsafeOrMissingPackageAddressDownloadsNothing)
{
    struct Case
    {
        std::string reply;
        bool failureBox;
    };
    // A missing or empty address means that there is nothing to download and stays silent. An
    // address on another host, one with the file scheme and a reply that cannot be parsed each end
    // in the failure box.
    const Case cases[] = {{"<download/>", false},
                          {"<download url=\"\"/>", false},
                          {"<download url=\"http://10.255.255.1/package\"/>", true},
                          {"<download url=\"file:///etc/passwd\"/>", true},
                          {"not xml", true}};
    for (const auto& c : cases)
    {
        downloadReply = c.reply;
        boxes.shown.clear();
        EXPECT_FALSE(web.client().downloadAndInstallFirmware("1.30", "77")) << c.reply;
        const auto shown = shownBoxes();
        ASSERT_EQ(shown.size(), c.failureBox ? 1u : 0u) << c.reply;
        if (c.failureBox)
            EXPECT_EQ(shown[0].title, "failed_download_firmware_title");
    }
    EXPECT_TRUE(web.requestsTo("/package").empty());
    EXPECT_TRUE(eventsReported().isEmpty());
    // Nothing may have been copied to the device either.
    EXPECT_TRUE(deviceFolder().findChildFiles(juce::File::findFiles, false, "*.vfw").isEmpty());
}

TEST_F(FirmwareUpdate, CancelOrTheDeviceGoingStopsTheDownloadWithoutReportOrInstallation)
{
    package.append(8 * 1024 * 1024, 'x');
    // The first attempt is cancelled through the client as soon as the progress window opens. The
    // padded package leaves plenty still to transfer at that moment.
    boxes.whileProgressOpen = [&] {
        web.client().cancelFirmwareDownload();
    };
    EXPECT_FALSE(web.client().downloadAndInstallFirmware("1.30", "77"));
    boxes.whileProgressOpen = nullptr;
    // The second attempt is stopped from the dialog: the queued script sends it to the base class,
    // which plays button 2 instead of waiting for the job.
    boxes.answers = {DialogScript().press(2)};
    EXPECT_FALSE(web.client().downloadAndInstallFirmware("1.30", "77"));

    // Both attempts reached the package request, so the missing reports and installation come from
    // the cancelling and not from a download that never began.
    EXPECT_EQ(web.requestsTo("/package").size(), 2u);
    EXPECT_TRUE(eventsReported().isEmpty());
    EXPECT_FALSE(control.requests.contains("eject"));
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_TRUE(temporary
                    .findChildFiles(juce::File::findFilesAndDirectories, false, "dfw_*")
                    .isEmpty()) << "the package and its folder are gone";
}

TEST_F(FirmwareUpdate, TheDeviceArrivingIsOfferedTheFirmwareWhichIsDownloadedInstalledAndReported)
{
    struct stat folderStatus {};
    // Stays at -1 when the callback finds no folder, or more than one, so that the comparison with
    // 0700 fails.
    int folderMode = -1;
    // The folder is gone once the update has ended, so its permissions can only be read while the
    // progress window is open.
    boxes.whileProgressOpen = [&] {
        const auto folders = temporary
                                 .findChildFiles(juce::File::findDirectories, false, "dfw_*");
        // The mask drops the file type bits: 040700 becomes 0700, access for the owner alone.
        if (folders.size() == 1 && stat(folders[0].getFullPathName().toRawUTF8(), &folderStatus) == 0)
            folderMode = static_cast<int>(folderStatus.st_mode & 0777);
    };
    // The one answer accepts the offer. The progress dialog then finds the queue empty and runs
    // its job to the end.
    boxes.answers = {1};
    web.client().checkDeviceFirmware();

    EXPECT_EQ(folderMode, 0700);
    EXPECT_EQ(link->getFirmwareVersion(), "1.30");
    EXPECT_TRUE(control.requests.contains("eject"));
    const auto shown = shownBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "firmware_to_old_upgrade_title");
    EXPECT_EQ(shown[1].title, "firmware_updated_succesfully_title");

    // The whole request log is compared, so a request too many fails the test as well. It also
    // requires the download to be reported before the upgrade; requests without an event show
    // "<absent>".
    juce::StringArray order;
    for (const auto& request : web.server.requests())
        order.add(juce::String(request.path) + " " + field(request, "eventName"));
    EXPECT_EQ(order, juce::StringArray("/CheckFirmwareVersionUrl <absent>", "/FirmwareDownloadUrl <absent>", "/package <absent>",
                                       "/FirmwareDownloadedUrl FIRMWARE_DOWNLOAD_COMPLETE",
                                       "/FirmwareDownloadedUrl FIRMWARE_UPGRADE_COMPLETE"));
    for (const auto& request : web.requestsTo("/FirmwareDownloadedUrl"))
    {
        EXPECT_EQ(fieldNames(request), juce::StringArray("eventName", "FirmwareVersion", "SessionID", "DSN"));
        EXPECT_EQ(field(request, "FirmwareVersion"), "1.30");
        EXPECT_EQ(field(request, "SessionID"), "77");
    }
    EXPECT_EQ(fieldNames(web.requestsTo("/FirmwareDownloadUrl").at(0)), juce::StringArray("FirmwareVersion", "SessionID", "DSN"));
    EXPECT_TRUE(temporary
                    .findChildFiles(juce::File::findFilesAndDirectories, false, "dfw_*")
                    .isEmpty());
}
} // namespace
