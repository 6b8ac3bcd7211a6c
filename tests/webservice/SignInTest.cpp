/*
 * Checks how the client signs in to the web service: what it posts, how a reply becomes a result
 * code, a signed-in state and a message box, and when the password must not be sent at all. The
 * tests script a reply on the harness's loopback server, call signIn and then read back the
 * recorded requests, boxes and log lines. Result 0 means signed in, while 1 and 2 are failures.
 * The last test checks the address rule by itself, without a server.
 */
#include "foundation/startup/ApplicationVersion.h"
#include "tests/webservice/support/WebServiceHarness.h"
#include "webservice/requests/WebRequest.h"

#include <gtest/gtest.h>

namespace
{
class SignIn : public testing::Test
{
protected:
    // The space and the ampersand in the password would damage a form body that was not encoded,
    // so the field test covers the encoding too.
    SignIn() { web.client().setCredentials("dj.anna", "s3cret pass&word"); }

    WebServiceHarness web;
};
} // namespace

TEST_F(SignIn, PostsTheFourFieldsInOrder)
{
    web.server.answerWith("<r result=\"true\"/>");
    ASSERT_EQ(web.client().signIn(), 0);

    const auto requests = web.requestsTo("/SignInUrl");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    const std::vector<std::pair<std::string, std::string>> expected{{"username", "dj.anna"},
                                                                    {"password", "s3cret pass&word"},
                                                                    {"clientVersion", "2.0.2.14170"},
                                                                    {"clientSoftwareKey", "VantrelleEditor"}};
    EXPECT_EQ(decodedFormFields(requests[0].body), expected);
}

TEST_F(SignIn, EachReplyEndsInItsResultAndBox)
{
    struct Case
    {
        std::string reply;
        int status;
        int result;
        juce::int32 licence;
        juce::String boxTitle, boxMessage; // empty: no box
    };
    // One client runs through the rows in order, so state left by one row would show in the next:
    // licence 42 from the first must read 0 in the second, and after the success with 7 the
    // invalidLogin row must leave the client signed out. Text that is not XML gives a sign-in
    // error, while an empty body or status 500 gives a connection error, even when the 500 carries
    // result true.
    const std::vector<Case> cases{
        {"<r result=\"true\"><licence value=\"42\"/></r>", 200, 0, 42, {}, {}},
        {"<r result=\"true\"/>", 200, 0, 0, {}, {}},
        {"<r result=\"TRUE\"><l value=\"7\"/></r>", 200, 0, 7, {}, {}},
        {"<r result=\"false\" failureReason=\"invalidLogin\"/>", 200, 1, 0, "could_not_sign_in_title",
         "could_not_sign_in_message"},
        {"<r result=\"false\" failureReason=\"serviceCurrentlyDisabled\"/>", 200, 2, 0,
         "error_when_connecting_to_server_title", "serviceCurrentlyDisabled"},
        {"<r result=\"0\" failureReason=\"unsupportedClientVersion\"/>", 200, 2, 0,
         "error_when_connecting_to_server_title", "unsupportedClientVersion"},
        {"<r result=\"false\" failureReason=\"noSession\"/>", 200, 1, 0, "error_when_sign_in_title",
         "error_when_sign_in_message"},
        {"<r><licence value=\"42\"/></r>", 200, 1, 0, "error_when_sign_in_title", "error_when_sign_in_message"},
        {"Service temporarily unavailable", 200, 1, 0, "error_when_sign_in_title", "error_when_sign_in_message"},
        {"", 200, 1, 0, "error_when_connecting_to_server_title", "error_when_connecting_to_server_message"},
        {"<r result=\"true\"/>", 500, 1, 0, "error_when_connecting_to_server_title",
         "error_when_connecting_to_server_message"},
    };
    for (const auto& c : cases)
    {
        web.boxes.shown.clear();
        web.server.answer([c](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{c.status, c.reply}; });
        EXPECT_EQ(web.client().signIn(), c.result) << c.reply;
        EXPECT_EQ(web.client().isSignedIn(), c.result == 0) << c.reply;
        if (c.result == 0)
        {
            EXPECT_EQ(web.client().getLicenceId(), c.licence) << c.reply;
        }
        if (c.boxTitle.isEmpty())
        {
            EXPECT_TRUE(web.shownBoxes().empty()) << c.reply;
            continue;
        }
        // This has to be an ASSERT, because the lines after it index the first box.
        ASSERT_EQ(web.shownBoxes().size(), 1u) << c.reply;
        EXPECT_EQ(web.shownBoxes()[0].title, c.boxTitle) << c.reply;
        EXPECT_EQ(web.shownBoxes()[0].message, c.boxMessage) << c.reply;
    }
}

TEST_F(SignIn, AStoppedServerShowsTheServerErrorAndLogsTheAddress)
{
    web.server.stop();
    EXPECT_EQ(web.client().signIn(), 1);
    ASSERT_EQ(web.shownBoxes().size(), 1u);
    EXPECT_EQ(web.shownBoxes()[0].title, "error_when_connecting_to_server_title");
    EXPECT_TRUE(web.log.lines.joinIntoString("\n").contains("Error sign in to url='" + web.server.address("/SignInUrl")));
}

TEST_F(SignIn, ARedirectIsNotFollowedWithTheCredentials)
{
    const std::string elsewhere = web.server.address("/elsewhere");
    // Status 307 asks a client to repeat the same POST, body included, at the new address, which
    // would hand the password on. The reply's own body claims success, so result 1 also shows that
    // it is not read as a sign-in.
    web.server.answer([elsewhere](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply{307, "<r result=\"true\"/>", elsewhere};
    });
    EXPECT_EQ(web.client().signIn(), 1);
    EXPECT_EQ(web.requestsTo("/SignInUrl").size(), 1u);
    EXPECT_TRUE(web.requestsTo("/elsewhere").empty());
}

TEST_F(SignIn, MissingCredentialsSendNothing)
{
    for (const auto& [user, password] : std::vector<std::pair<juce::String, juce::String>>{{"", "pw"}, {"dj.anna", ""}})
    {
        web.client().setCredentials(user, password);
        EXPECT_EQ(web.client().signIn(), 1);
        EXPECT_FALSE(web.client().isSignedIn());
    }
    web.client().signOut();
    EXPECT_EQ(web.client().signIn(), 1);
    // A blank user name or password makes signIn fail with 1 without a request and without a box,
    // unlike the failures in the table above.
    EXPECT_TRUE(web.server.requests().empty());
    EXPECT_TRUE(web.shownBoxes().empty());
}

TEST_F(SignIn, AnHttpAddressOffThisComputerNeverGetsThePassword)
{
    // The address lies in a block reserved for documentation. The refusal looks to the user like a
    // failed connection.
    web.overrideAddresses({{"SignInUrl", "http://192.0.2.1/signin"}});
    EXPECT_EQ(web.client().signIn(), 1);
    EXPECT_FALSE(web.client().isSignedIn());
    ASSERT_EQ(web.shownBoxes().size(), 1u);
    EXPECT_EQ(web.shownBoxes()[0].title, "error_when_connecting_to_server_title");
    EXPECT_TRUE(web.server.requests().empty());
}

TEST(SecureAddress, OnlyHttpsOrLoopbackHttpCarriesCredentials)
{
    // The scheme matches in either letter case, and plain http passes only when the whole host is
    // a loopback address. A loopback address that merely starts a longer host name, or stands
    // before an @ as the user name, does not count. An address without a host or without a scheme
    // is refused as well.
    const std::vector<std::pair<juce::String, bool>> cases{
        {"https://service.example/signin", true},
        {"HTTPS://service.example:8443/signin?x=1", true},
        {"http://127.0.0.1:8080/signin", true},
        {"http://127.255.0.9/signin", true},
        {"http://[::1]:9000/signin", true},
        {"http://service.example/signin", false},
        {"http://127.0.0.1.service.example/signin", false},
        {"http://127.0.0.1@service.example/signin", false},
        {"http://localhost.service.example/", false},
        {"ftp://127.0.0.1/signin", false},
        {"https:///signin", false},
        {"127.0.0.1/signin", false},
        {"", false},
    };
    for (const auto& [address, secure] : cases)
        EXPECT_EQ(web::isSecureOrLoopbackAddress(address), secure) << address;
}
