/*
 * Checks how the client asks for the latest version, decides whether it is newer and offers the
 * update page. A test scripts the server's version reply and the user's answer to the box, runs
 * the check that is made at start-up or the one behind the command, and then looks at the boxes,
 * the requests and the address handed to the browser opener. That opener is a shell script which
 * the fixture puts first on PATH, so no browser starts.
 */
#include "foundation/errors/ConnectionErrorException.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "tests/support/StubApplication.h"
#include "tests/webservice/support/WebServiceHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace
{
// Counts the application's quit requests.
class QuitRecordingApplication : public StubApplication
{
public:
    int quitRequests = 0;
    void systemRequestedQuit() override { ++quitRequests; }
};

juce::String versionReply(const juce::String& version)
{
    return "<r><version>" + version + "</version></r>";
}

class VersionCheck : public testing::Test
{
protected:
    // A stand-in for xdg-open, first on PATH, that writes its arguments, one a line, to a file.
    VersionCheck()
    {
        const juce::File bin = web.home.getChildFile("bin");
        const juce::File opener = bin.getChildFile("xdg-open");
        EXPECT_TRUE(bin.createDirectory());
        // The script writes to a .part file and then renames it, so a test that waits for the
        // final name cannot read a half-written list. Quoting "$@" keeps each argument whole on
        // its own line. The line ending is passed explicitly because JUCE writes CR LF by default,
        // which would spoil the interpreter line.
        EXPECT_TRUE(opener.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + opened.getFullPathName()
                                           + ".part\"\nmv \"" + opened.getFullPathName() + ".part\" \""
                                           + opened.getFullPathName() + "\"\n",
                                           false, false, "\n"));
        EXPECT_TRUE(opener.setExecutePermission(true));
        setenv("PATH", (bin.getFullPathName() + ":" + juce::String(std::getenv("PATH"))).toRawUTF8(), 1);
    }

    // The lines the stand-in was started with; empty when it was not started within five seconds.
    juce::StringArray openedArguments() const
    {
        // The opener runs as a process of its own and may finish after the client call has
        // returned, hence the polling.
        for (int wait = 0; wait < 100 && !opened.existsAsFile(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return juce::StringArray::fromLines(opened.loadFileAsString().trimEnd());
    }

    void answerVersion(const juce::String& version) { web.server.answerWith(versionReply(version).toStdString()); }

    WebServiceHarness web;
    // This must stay below web, because its initialiser uses web.home and members are built in the
    // order of declaration.
    juce::File opened = web.home.getChildFile("opened.txt");
};
} // namespace

TEST_F(VersionCheck, TheLatestVersionIsAskedForWithTheClientVersion)
{
    answerVersion("2.0.2.15000");
    EXPECT_EQ(web.client().getLatestVersion(), "2.0.2.15000");
    const auto requests = web.requestsTo("/CheckVersionUrl");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, "clientVersion=2.0.2.14170");
    EXPECT_TRUE(web.log.lines.joinIntoString("\n").contains(
        "Latest version version on web:" + web.server.address("/CheckVersionUrl") + "?clientVersion=2.0.2.14170"));
}

TEST_F(VersionCheck, AReplyWithoutAVersionIsAConnectionError)
{
    // The replies are XML without a version element, text that is not XML, and an empty body. All
    // three must end in the same exception, whose text names the full address with its query.
    for (const char* reply : {"<r><other>2.0.2.15000</other></r>", "not xml", ""})
    {
        web.server.answerWith(reply);
        try
        {
            web.client().getLatestVersion();
            // Reached only when no exception was thrown, which would otherwise let the row pass
            // unnoticed.
            ADD_FAILURE() << reply;
        }
        catch (const ConnectionErrorException& failure)
        {
            EXPECT_THAT(failure.what(), testing::HasSubstr("Error getting latest version url="
                                                           + web.server.address("/CheckVersionUrl")
                                                           + "?clientVersion=2.0.2.14170"));
        }
    }
}

TEST_F(VersionCheck, OnlyALargerTrailingBuildNumberIsNewer)
{
    const std::vector<std::pair<juce::String, bool>> cases{
        {"2.0.2.15000", true}, {"2.0.2.14170", false}, {"2.0.2.14169", false}, {"3.0.0.100", false},
        {"abc", false},        {"1-99999", false},     {"14171", true},       {"2.0.2.99999999999999999999999", true},
    };
    for (const auto& [version, newer] : cases)
        EXPECT_EQ(web.client().isNewerVersion(version), newer) << version;
}

TEST_F(VersionCheck, TheStartUpPromptSkipsTheSavedAndOlderVersions)
{
    // 15000 is above the client's 14170, so only this saved value can keep the first round quiet.
    // The other two rounds are quiet because their builds are equal or lower.
    settings::getUserSettings().setValue(settings::keys::savedVersion, "2.0.2.15000");
    for (const char* version : {"2.0.2.15000", "2.0.2.14170", "2.0.2.100"})
    {
        answerVersion(version);
        web.client().checkForNewVersionAtStartUp();
    }
    // The service is asked in each round; the saved version suppresses the prompt, not the
    // request.
    EXPECT_EQ(web.requestsTo("/CheckVersionUrl").size(), 3u);
    EXPECT_TRUE(web.shownBoxes().empty());
}

TEST_F(VersionCheck, CancelKeepsTheVersionFromBeingOfferedAgainButNotANewerOne)
{
    answerVersion("2.0.2.15000");
    // The scripted 0 is the Cancel button and 1, used further down, is Yes or OK.
    web.boxes.answers = {0};
    web.client().checkForNewVersionAtStartUp();
    ASSERT_EQ(web.shownBoxes().size(), 1u);
    EXPECT_EQ(web.shownBoxes()[0].kind, RecordingMessageBoxes::Kind::yesNoCancel);
    EXPECT_EQ(web.shownBoxes()[0].icon, MessageBoxIcon::warning);
    EXPECT_EQ(web.shownBoxes()[0].title, "update_software_title");
    EXPECT_EQ(web.shownBoxes()[0].buttons, juce::StringArray({"yes", "no", "cancel"}));

    web.restart();
    // Reading the file itself shows that the refused version reached the disk. The following check
    // with the same 15000 therefore adds no box, while 16000 brings the second one.
    EXPECT_EQ(settings::userSettingsFile().loadFileAsString().contains("2.0.2.15000"), true);
    web.client().checkForNewVersionAtStartUp();
    EXPECT_EQ(web.shownBoxes().size(), 1u);
    answerVersion("2.0.2.16000");
    web.client().checkForNewVersionAtStartUp();
    EXPECT_EQ(web.shownBoxes().size(), 2u);
    EXPECT_FALSE(opened.existsAsFile());
}

TEST_F(VersionCheck, YesOpensTheUpdatePageAsOneArgumentAndAsksToQuit)
{
    const juce::File planted = web.home.getChildFile("planted");
    // The address contains a space, quotes and two forms of shell command substitution. If a shell
    // ever interpreted it, touch would create the planted file, and splitting at the space would
    // give more than one argument.
    const std::string page = "https://update.example/get?a=$(touch " + planted.getFullPathName().toStdString()
                             + ")&b=\"q\"'`touch " + planted.getFullPathName().toStdString() + "`";
    web.overrideAddresses({{"UpdateSoftwarePageUrl", page}});
    QuitRecordingApplication application;
    answerVersion("2.0.2.15000");
    web.boxes.answers = {1};
    web.client().checkForNewVersionAtStartUp();

    // openedArguments waits for the opener, so it has to come before the check that the planted
    // file does not exist.
    EXPECT_EQ(openedArguments(), juce::StringArray(juce::String::fromUTF8(page.c_str())));
    EXPECT_FALSE(planted.exists());
    EXPECT_EQ(application.quitRequests, 1);
}

TEST_F(VersionCheck, TheCommandSaysWhenThereIsNoNewerVersion)
{
    // The reply equals the client's own version. The start-up check stays silent in that case, but
    // the command was asked for by the user and must answer with a box.
    answerVersion("2.0.2.14170");
    web.client().checkForNewVersion();
    ASSERT_EQ(web.shownBoxes().size(), 1u);
    EXPECT_EQ(web.shownBoxes()[0].title, "no_new_version_avalible_title");
    EXPECT_EQ(web.shownBoxes()[0].message, "no_new_version_avalible_message");
    EXPECT_TRUE(web.requestsTo("/SignInUrl").empty());
}

TEST_F(VersionCheck, TheCommandSignsInWithStoredCredentialsAndOpensTheUpdatePage)
{
    // The restart makes the client take the credentials from storage, as it would on a new run of
    // the program.
    web.client().setCredentials("dj.anna", "stored-pass");
    web.restart();
    // The command makes two kinds of request, so the reply is chosen by path: success for the
    // sign-in and version 2.0.2.15000 for the rest.
    web.server.answer([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::Reply{200, request.path == "/SignInUrl" ? "<r result=\"true\"/>"
                                                                           : versionReply("2.0.2.15000").toStdString()};
    });
    web.boxes.answers = {1};
    web.client().checkForNewVersion();

    EXPECT_EQ(web.requestsTo("/SignInUrl").size(), 1u);
    EXPECT_TRUE(web.client().isSignedIn());
    // A single box means that the sign-in before it succeeded without showing one of its own.
    ASSERT_EQ(web.shownBoxes().size(), 1u);
    EXPECT_EQ(web.shownBoxes()[0].kind, RecordingMessageBoxes::Kind::okCancel);
    EXPECT_EQ(web.shownBoxes()[0].title, "update_software_title");
    EXPECT_EQ(openedArguments(), juce::StringArray(juce::String(web.server.address("/UpdateSoftwarePageUrl"))));
}
