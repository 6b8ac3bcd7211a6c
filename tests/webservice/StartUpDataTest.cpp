/*
 * Checks how the record of web service addresses is loaded: from a given archive, from the XML
 * file that -p names on the command line, or else from the program's resource file. The tests
 * write archives into the home directory, set the command line and then construct a record,
 * because the file is chosen and read during construction. A file that cannot be loaded ends in a
 * ResourceErrorException, and the fixture's boxes and log catch what was reported on the way.
 */
#include "foundation/errors/RelleException.h"
#include "foundation/files/ResourceFiles.h"
#include "tests/support/ToolRunner.h"
#include "tests/webservice/support/WebServiceHarness.h"
#include "webservice/startup/VantStartUpData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
using StartUpDataGetter = juce::String (VantStartUpData::*)() const;

// Every address with a getter, by key; "FirmwareUpgradedUrl" is read but has none.
const std::map<std::string, StartUpDataGetter>& startUpDataGetters()
{
    static const std::map<std::string, StartUpDataGetter> getters{
        {"CheckVersionUrl", &VantStartUpData::getCheckVersionUrl},
        {"UpdateSoftwarePageUrl", &VantStartUpData::getUpdateSoftwarePageUrl},
        {"WebSitePageUrl", &VantStartUpData::getWebSitePageUrl},
        {"SignInUrl", &VantStartUpData::getSignInUrl},
        {"SendMixScriptUrl", &VantStartUpData::getSendMixScriptUrl},
        {"SendTrackScriptUrl", &VantStartUpData::getSendTrackScriptUrl},
        {"CancelScriptUrl", &VantStartUpData::getCancelScriptUrl},
        {"PauseScriptUrl", &VantStartUpData::getPauseScriptUrl},
        {"ResumeScriptUrl", &VantStartUpData::getResumeScriptUrl},
        {"CheckPublicationRulesUrl", &VantStartUpData::getCheckPublicationRulesUrl},
        {"JoinInUrl", &VantStartUpData::getJoinInUrl},
        {"LostPasswordUrl", &VantStartUpData::getLostPasswordUrl},
        {"CheckFirmwareVersionUrl", &VantStartUpData::getCheckFirmwareVersionUrl},
        {"FirmwareDownloadUrl", &VantStartUpData::getFirmwareDownloadUrl},
        {"FirmwareDownloadedUrl", &VantStartUpData::getFirmwareDownloadedUrl},
        {"BuyVantrelleUrl", &VantStartUpData::getBuyVantrelleUrl}};
    return getters;
}

std::vector<std::pair<std::string, std::string>> distinctAddresses()
{
    // Each address ends in its own key, so a getter that returned another field would be noticed.
    // The pairs follow startUpDataKeys, and the reader refuses a file in which they are swapped.
    std::vector<std::pair<std::string, std::string>> elements;
    for (const auto& key : startUpDataKeys())
        elements.emplace_back(key, "https://service.example/" + key);
    return elements;
}

class StartUpData : public testing::Test
{
protected:
    // The logger holds only a pointer, so the destructor has to withdraw it before log is
    // destroyed. Members are built before the constructor body and destroyed after the destructor
    // body, which keeps log alive for as long as it is registered.
    StartUpData() { juce::Logger::setCurrentLogger(&log); }
    ~StartUpData() override { juce::Logger::setCurrentLogger(nullptr); }

    juce::File fileNamed(const juce::String& name) const { return home.getChildFile(name); }
    void setCommandLine(const juce::String& text) { VantrelleHolder::getInstance()->setCommandLine(text); }

    // The text of the ResourceErrorException that loading file throws, or "no exception".
    static std::string loadFailure(const juce::File& file)
    {
        // Only ResourceErrorException is turned into text; another exception type leaves the
        // helper and fails the calling test.
        try
        {
            VantStartUpData data(file, true);
        }
        catch (const ResourceErrorException& failure)
        {
            return failure.what();
        }
        return "no exception";
    }

    // The record made from the command line reads the resource file: its addresses when it exists,
    // else the failure that names its path.
    void expectResourceFileInUse()
    {
        // Set the command line before calling this, since the records below read it while they are
        // constructed. The helper accepts a run with or without the resource file and checks the
        // outcome that fits.
        const juce::File resource(getResourceFile("vantStartupData.xml"));
        if (resource.existsAsFile())
        {
            EXPECT_EQ(VantStartUpData(true).getSignInUrl(), VantStartUpData(resource, true).getSignInUrl());
            return;
        }
        EXPECT_THROW(VantStartUpData(true), ResourceErrorException);
        EXPECT_TRUE(log.lines.joinIntoString("\n").contains("Cant load file:" + resource.getFullPathName()));
    }

    juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    RecordingMessageBoxes boxes;
    CapturingLogger log;
};
} // namespace

TEST_F(StartUpData, EveryAddressOfAHandWrittenArchiveLoads)
{
    const juce::File file = fileNamed("startup.xml");
    writeStartUpData(file, distinctAddresses());
    EXPECT_NO_THROW(runTool("xmllint", {"--noout", file.getFullPathName().toStdString()}));

    // The file is passed directly, so the command line plays no part in this load.
    const VantStartUpData data(file, true);
    for (const auto& [key, getter] : startUpDataGetters())
        EXPECT_EQ((data.*getter)().toStdString(), "https://service.example/" + key) << key;
}

TEST_F(StartUpData, MisorderedIncompleteOrMalformedFilesAreRefusedWithTheReaderReason)
{
    // The swap keeps all the elements and changes only the order of the first two, so a refusal
    // shows that the order matters and not just the set of names.
    auto swapped = distinctAddresses();
    std::swap(swapped[0], swapped[1]);
    // No getter returns FirmwareUpgradedUrl, yet a file that lacks it must still be refused.
    auto withoutUpgraded = distinctAddresses();
    std::erase_if(withoutUpgraded, [](const auto& element) { return element.first == "FirmwareUpgradedUrl"; });
    writeStartUpData(fileNamed("swapped.xml"), swapped);
    writeStartUpData(fileNamed("incomplete.xml"), withoutUpgraded);
    // The text breaks off inside a tag, so the XML parser itself fails.
    ASSERT_TRUE(fileNamed("malformed.xml").replaceWithText("<?xml version=\"1.0\"?>\n<boost_serialization><startUp"));

    for (const char* name : {"swapped.xml", "incomplete.xml", "malformed.xml"})
        EXPECT_THAT(loadFailure(fileNamed(name)), HasSubstr("Error loading start up data ('")) << name;
}

TEST_F(StartUpData, AMissingFileIsLoggedAndAFailedInstanceIsNotKept)
{
    const juce::File missing = fileNamed("missing.xml");
    const std::string failure = loadFailure(missing);
    EXPECT_NE(failure, "no exception");
    // The prefix belongs to files that were opened but could not be read as an archive. A missing
    // file has its own message, and its path goes to the log.
    EXPECT_THAT(failure, testing::Not(HasSubstr("Error loading")));
    EXPECT_TRUE(log.lines.joinIntoString("\n").contains("Cant load file:" + missing.getFullPathName()));

    const juce::File alternate = fileNamed("alternate.xml");
    ASSERT_TRUE(alternate.replaceWithText("not an archive"));
    setCommandLine("-p " + alternate.getFullPathName());
    // The first call throws on the broken archive. Once the same path holds a good one, the next
    // call has to read it afresh, which works only if the failed construction left no instance
    // behind. After that the same object comes back each time. The other tests in this file
    // construct their records directly, so a kept instance cannot hide the command line they set.
    EXPECT_THROW(VantStartUpData::getInstance(), ResourceErrorException);
    writeStartUpData(alternate, distinctAddresses());
    EXPECT_EQ(VantStartUpData::getInstance().getSignInUrl(), "https://service.example/SignInUrl");
    EXPECT_EQ(&VantStartUpData::getInstance(), &VantStartUpData::getInstance());
}

TEST_F(StartUpData, AnExistingAlternateXmlFileIsUsedAndShown)
{
    // The name is in capitals because the extension must be recognised in upper case too.
    const juce::File alternate = fileNamed("ALT.XML");
    writeStartUpData(alternate, distinctAddresses());
    setCommandLine("Vantrelle -p " + alternate.getFullPathName());

    EXPECT_EQ(VantStartUpData(true).getWebSitePageUrl(), "https://service.example/WebSitePageUrl");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Alternate Startup Data");
    EXPECT_EQ(boxes.shown[0].message, alternate.getFullPathName());
}

TEST_F(StartUpData, PAsTheLastArgumentKeepsTheResourceFile)
{
    // With no argument after -p there is no path to take, and the record must neither fail on that
    // nor show a box.
    setCommandLine("Vantrelle -p");
    expectResourceFileInUse();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartUpData, PFollowedByATextWithoutXmlKeepsTheResourceFile)
{
    // The file holds a valid archive, so only its name can rule it out. Were it loaded, a box with
    // its path would appear, as in the test with ALT.XML.
    const juce::File notes = fileNamed("notes.txt");
    writeStartUpData(notes, distinctAddresses());
    setCommandLine("-p " + notes.getFullPathName());
    expectResourceFileInUse();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartUpData, AMissingAlternateFileIsIgnoredSilently)
{
    // A path from -p that leads nowhere falls back to the resource file, whereas a missing file
    // given to the constructor throws.
    setCommandLine("-p " + fileNamed("nowhere.xml").getFullPathName());
    expectResourceFileInUse();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartUpData, TheShippedFileNamesOnlyHttpsAddresses)
{
    // Resources is looked up beside the test source directory, so the file checked is the one in
    // the source tree.
    const juce::File shipped =
        juce::File(VANTRELLE_TEST_SOURCE_DIR).getSiblingFile("Resources").getChildFile("vantStartupData.xml");
    EXPECT_NO_THROW(runTool("xmllint", {"--noout", shipped.getFullPathName().toStdString()}));
    const VantStartUpData data(shipped, true);
    for (const auto& [key, getter] : startUpDataGetters())
        EXPECT_TRUE((data.*getter)().startsWith("https://")) << key;
}
