/*
 * Checks that the password and the licence number do not reach the log or the settings file in
 * readable form, and that a stored password survives a restart only while its key file does. The
 * tests store credentials through the client, restart the harness and see what the server
 * receives, or search the files on disk with grep.
 */
#include "foundation/settings/UserSettings.h"
#include "tests/support/ToolRunner.h"
#include "tests/webservice/support/WebServiceHarness.h"
#include "webservice/credentials/ProtectedText.h"

#include <gtest/gtest.h>

namespace
{
constexpr char storedPassword[] = "Zebra-Pass-7781";

// Whether grep finds text in the file (grep -q exits 1 when it does not).
bool fileHolds(const juce::File& file, const juce::String& text)
{
    // With -F grep takes the text literally instead of as a pattern. A file that cannot be read
    // also counts as not holding the text, so a test should first find something it expects there
    // before it relies on a false result.
    return runToolQuietly("grep", {"-q", "-F", text.toStdString(), file.getFullPathName().toStdString()});
}

class StoredSecrets : public testing::Test
{
protected:
    // The password the client sends after a restart, as the server receives it.
    std::string passwordSentAfterRestart()
    {
        web.restart();
        // The server's list still holds requests from before the restart, so only growth beyond
        // this count proves that signIn sent something.
        const size_t before = web.requestsTo("/SignInUrl").size();
        web.client().signIn();
        const auto requests = web.requestsTo("/SignInUrl");
        if (requests.size() == before)
            return "(nothing sent)";
        // The password is the second form field, after the user name, hence index 1.
        return decodedFormFields(requests.back().body).at(1).second;
    }

    WebServiceHarness web;
};
} // namespace

TEST_F(StoredSecrets, NeitherThePasswordNorTheLicenceReachTheLogOrTheSettings)
{
    web.server.answerWith("<r result=\"true\"><licence value=\"987654\"/></r>");
    web.client().setCredentials("dj.anna", storedPassword);
    ASSERT_EQ(web.client().signIn(), 0);
    web.server.answerWith("<r result=\"false\" failureReason=\"noSession\"/>");
    EXPECT_EQ(web.client().signIn(), 1);
    web.server.answerWith("Not XML");
    EXPECT_EQ(web.client().signIn(), 1);
    EXPECT_EQ(passwordSentAfterRestart(), storedPassword);

    const juce::File logFile = web.home.getChildFile("captured.log");
    ASSERT_TRUE(logFile.replaceWithText(web.log.lines.joinIntoString("\n")));
    ASSERT_TRUE(fileHolds(logFile, "Error sign in")); // the log did capture the failures
    const juce::File settingsFile = settings::userSettingsFile();
    web.restart();
    // Finding the user name shows that the credentials were saved to this file, so the missing
    // password is not due to an empty one.
    ASSERT_TRUE(fileHolds(settingsFile, "dj.anna"));
    for (const juce::File& file : {logFile, settingsFile})
    {
        EXPECT_FALSE(fileHolds(file, storedPassword)) << file.getFullPathName();
        EXPECT_FALSE(fileHolds(file, "987654")) << file.getFullPathName();
    }
    // Mode 600 lets only the owner read and write the key file; the newline comes from stat.
    EXPECT_EQ(runTool("stat", {"-c", "%a", web::protectionKeyFile().getFullPathName().toStdString()}), "600\n");
}

TEST_F(StoredSecrets, APasswordThatCannotBeDecryptedReadsAsEmpty)
{
    web.client().setCredentials("dj.anna", storedPassword);
    web.restart();
    // Without its key the stored password reads as empty, and signIn sends nothing when the
    // password is empty.
    ASSERT_TRUE(web::protectionKeyFile().deleteFile());
    EXPECT_EQ(passwordSentAfterRestart(), "(nothing sent)");

    web.client().setCredentials("dj.anna", storedPassword);
    web.restart();
    const juce::String stored = web::protectText(storedPassword);
    EXPECT_EQ(web::unprotectText(stored), storedPassword);
    // The key file is replaced between protecting and unprotecting, without a restart. Text made
    // under the earlier key must then come back empty, not as garbled characters, and so must text
    // that was never protected.
    juce::MemoryBlock otherKey(32, true);
    ASSERT_TRUE(web::protectionKeyFile().replaceWithData(otherKey.getData(), otherKey.getSize()));
    EXPECT_EQ(web::unprotectText(stored), "");
    EXPECT_EQ(web::unprotectText("damaged text"), "");
}
