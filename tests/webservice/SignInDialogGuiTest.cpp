// The sign-in dialog as a real window under the test's display, worked with xdotool, against the
// loopback service named to the program through "-p".
#include "app/native/AlertWindowMessageBoxes.h"
#include "foundation/settings/UserSettings.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/FakeWebBrowser.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"
#include "tests/webservice/support/MultipartParts.h"
#include "tests/webservice/support/RecordingStackLog.h"
#include "tests/webservice/support/WebServiceHarness.h"
#include "webservice/credentials/ProtectedText.h"
#include "webservice/signin/SignInDialog.h"
#include "webservice/startup/VantStartUpData.h"
#include "webservice/upload/MultipartUploader.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <optional>

namespace
{
// The licence value 77 comes back in the tests below as the client's licence id and as the
// upload's license field.
constexpr char signedInReply[] = "<r result=\"true\"><licence value=\"77\"/></r>";

bool loginEnabled(const std::string& window)
{
    bool enabled = false;
    // Components belong to the message thread, while the scripts that call this run beside it. The
    // lambda writes to a local by reference, so the call has to finish before this function
    // returns.
    ModalUser::onMessageThread([&] { enabled = controlOf(window, SignInDialog::loginButton)->isEnabled(); });
    return enabled;
}

// Clicks the field for focus, types, and waits until the text has arrived, since key events pass
// through the window system first. The wait compares only the end of the content, so text can be
// added to a field that is already filled.
void typeInto(const std::string& window, int id, const std::string& text)
{
    ModalUser::mouse("click", screenCentreOf(window, id));
    ModalUser::type(window, text);
    ModalUser::waitUntil([&] { return controlOf<juce::TextEditor>(window, id)->getText().endsWith(text); });
}

void emptyField(const std::string& window, int id)
{
    ModalUser::mouse("click", screenCentreOf(window, id));
    // Selecting everything first makes one BackSpace enough, wherever the click put the caret.
    ModalUser::key(window, "ctrl+a");
    ModalUser::key(window, "BackSpace");
    ModalUser::waitUntil([&] { return controlOf<juce::TextEditor>(window, id)->isEmpty(); });
}

// A value of the settings file as it is stored, empty when it has none.
std::string storedSetting(const std::string& name)
{
    // XPath's string() of a value that is not there is an empty string and not an error. The name
    // is placed between single quotes, so it must not contain one.
    const auto value = runTool("xmllint", {"--xpath", "string(/PROPERTIES/VALUE[@name='" + name + "']/@val)",
                                           settings::userSettingsFile().getFullPathName().toStdString()});
    // Drops the line end that xmllint prints. For "abc\n" the search gives 2, so three characters
    // are kept. For empty output it gives npos, and npos + 1 wraps to 0, which leaves an empty
    // string.
    return value.substr(0, value.find_last_not_of('\n') + 1);
}

class SignInDialogGui : public testing::Test
{
protected:
    SignInDialogGui()
    {
        // The service file's notice goes to the recording boxes; the dialog and its boxes are real.
        VantStartUpData::getInstance();
        windows.emplace();
    }

    // Runs the dialog, lets `script` work its window while it is modal, and answers its result.
    int workDialog(const std::function<void(const std::string& window)>& script)
    {
        SignInDialog dialog;
        // The user is set up before runModalLoop, which blocks this thread until the dialog ends.
        // finish() then comes before the return, while the dialog and the captured script still
        // exist.
        ModalUser user([&](ModalUser& u) { script(u.waitForWindow("sign_in_dialog_title")); });
        const int result = dialog.runModalLoop();
        user.finish();
        return result;
    }

    void fillIn(const std::string& window, const std::string& user, const std::string& password)
    {
        typeInto(window, SignInDialog::userField, user);
        typeInto(window, SignInDialog::passwordField, password);
    }

    // The members are built in this order and destroyed in reverse, so the window process outlives
    // both the service harness and the message boxes.
    WindowTestProcess process;
    WebServiceHarness web;
    // Optional so that it can be built in the constructor's body, after the start-up data has been
    // loaded, and not together with the other members.
    std::optional<AlertWindowMessageBoxes> windows;
};
} // namespace

TEST_F(SignInDialogGui, LoginNeedsBothFieldsAndReturnSignsInOnce)
{
    web.server.answerWith(signedInReply);
    // The five entries are: both fields empty, only the user name, both filled, the user name
    // emptied again, both filled again. Login may be enabled in the third and the fifth only.
    std::vector<bool> enabledSteps;
    bool ended = false;
    {
        ModalUser user([&](ModalUser& u) {
            const auto window = u.waitForWindow("sign_in_dialog_title");
            enabledSteps.push_back(loginEnabled(window));
            typeInto(window, SignInDialog::userField, "dj.anna");
            enabledSteps.push_back(loginEnabled(window));
            typeInto(window, SignInDialog::passwordField, "p");
            // The button follows the text with a delay, so its change is awaited before the state
            // is noted.
            ModalUser::waitUntil([&] { return controlOf(window, SignInDialog::loginButton)->isEnabled(); });
            enabledSteps.push_back(loginEnabled(window));
            emptyField(window, SignInDialog::userField);
            ModalUser::waitUntil([&] { return !controlOf(window, SignInDialog::loginButton)->isEnabled(); });
            enabledSteps.push_back(loginEnabled(window));
            typeInto(window, SignInDialog::userField, "dj.anna");
            // The password field still holds "p", so adding "w 9" makes "pw 9". Its space also
            // shows that the form encoding keeps such characters.
            typeInto(window, SignInDialog::passwordField, "w 9");
            enabledSteps.push_back(loginEnabled(window));
            u.key(window, "Return");
        });
        // This goes through the client and not through workDialog, so the client's own handling of
        // the dialog's result is covered too.
        ended = web.client().showSignInDialog();
        // The script fills enabledSteps from its own thread, so it has to be finished before the
        // vector is read.
        user.finish();
    }
    EXPECT_EQ(enabledSteps, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(web.client().isSignedIn());
    EXPECT_EQ(web.client().getLicenceId(), 77);
    const auto requests = web.requestsTo("/SignInUrl");
    ASSERT_EQ(requests.size(), 1u);
    const auto fields = decodedFormFields(requests[0].body);
    // Further fields may follow; only the first two are fixed here.
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"username", "dj.anna"}));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"password", "pw 9"}));
}

// The refusal's box runs inside the dialog's modal loop; once the user dismisses it the dialog is still
// on screen with what was typed, and only then does the user give up.
TEST_F(SignInDialogGui, AFailedSignInKeepsTheWindowOpenWithItsInput)
{
    web.server.answerWith("<r result=\"false\" failureReason=\"invalidLogin\"/>");
    bool boxGone = false;
    std::string windowAfterBox;
    juce::String userAfterBox, passwordAfterBox;
    std::string dialogWindow;
    const int result = workDialog([&](const std::string& window) {
        dialogWindow = window;
        fillIn(window, "dj.anna", "wrong");
        ModalUser::mouse("click", screenCentreOf(window, SignInDialog::loginButton));
        const auto box = ModalUser::waitForWindow("could_not_sign_in_title");
        ModalUser::key(box, "Return");
        // Waits for the box's component to go, so that the search for the dialog and the reading
        // of its fields come after the box has closed.
        boxGone = ModalUser::waitUntil([&] { return ModalUser::componentOf(box) == nullptr; });
        // The window is looked up by title again and later compared with the first one, which
        // tells a dialog that stayed open from a new one with the same title.
        windowAfterBox = ModalUser::waitForWindow("sign_in_dialog_title");
        ModalUser::onMessageThread([&] {
            userAfterBox = controlOf<juce::TextEditor>(window, SignInDialog::userField)->getText();
            passwordAfterBox = controlOf<juce::TextEditor>(window, SignInDialog::passwordField)->getText();
        });
        ModalUser::key(window, "Escape");
    });
    EXPECT_TRUE(boxGone);
    EXPECT_EQ(windowAfterBox, dialogWindow);
    EXPECT_EQ(userAfterBox, "dj.anna");
    EXPECT_EQ(passwordAfterBox, "wrong");
    // Giving up after a refused sign-in yields the same 2 as a plain cancel.
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(web.client().isSignedIn());
    // A single request shows that the Return which dismissed the box did not also submit the
    // dialog again.
    EXPECT_EQ(web.requestsTo("/SignInUrl").size(), 1u);
}

TEST_F(SignInDialogGui, CancelAndTheCloseBoxEndWithTwo)
{
    const std::vector<std::function<void(const std::string&)>> endings{
        [](const std::string& window) { ModalUser::mouse("click", screenCentreOf(window, SignInDialog::cancelButton)); },
        [](const std::string& window) { ModalUser::close(window); },
        [](const std::string& window) { ModalUser::key(window, "Escape"); },
    };
    for (size_t index = 0; index < endings.size(); ++index)
        EXPECT_EQ(workDialog([&](const std::string& window) {
                      // Both fields are filled, so a sign-in would be possible; the empty request
                      // list at the end then shows that none of the endings submits it.
                      fillIn(window, "dj.anna", "pw");
                      endings[index](window);
                  }),
                  2)
            << "ending " << index;
    EXPECT_TRUE(web.server.requests().empty());
}

TEST_F(SignInDialogGui, CreateAnAccountOpensTheJoinInPage)
{
    FakeWebBrowser browser(web.home);
    const int result = workDialog([&](const std::string& window) {
        ModalUser::mouse("click", screenCentreOf(window, SignInDialog::createAccountLink));
        browser.openedArguments();
        ModalUser::key(window, "Escape");
    });
    // Following the link does not sign anyone in: the dialog is left with Escape and reports 2.
    EXPECT_EQ(result, 2);
    // Comparing whole arrays also checks that the address is the only argument the browser was
    // given.
    EXPECT_EQ(browser.openedArguments(), juce::StringArray(web.server.address("/JoinInUrl")));
}

TEST_F(SignInDialogGui, RememberMeDecidesWhetherThePasswordIsStored)
{
    web.server.answerWith(signedInReply);
    for (const bool remember : {false, true})
    {
        workDialog([&](const std::string& window) {
            fillIn(window, "dj.anna", "Zebra-Pass-7781");
            if (remember)
            {
                // A click flips the box, so this branch relies on its being unticked when the
                // dialog opens.
                ModalUser::mouse("click", screenCentreOf(window, SignInDialog::rememberBox));
                ModalUser::waitUntil([&] {
                    return controlOf<juce::Button>(window, SignInDialog::rememberBox)->getToggleState();
                });
            }
            ModalUser::mouse("click", screenCentreOf(window, SignInDialog::loginButton));
        });
        // The settings are looked at after the restart, so they are what a later start of the
        // program would find.
        web.restart();
        const auto stored = storedSetting("Password");
        EXPECT_EQ(stored.empty(), !remember);
        // The stored form must turn back into the typed password, and an absent one into an empty
        // text.
        EXPECT_EQ(web::unprotectText(juce::String(stored)), juce::String(remember ? "Zebra-Pass-7781" : ""));
        // The password must not be readable in the file, so its plain text may not occur anywhere
        // in the stored value.
        EXPECT_EQ(stored.find("Zebra-Pass-7781"), std::string::npos);
        // The user name is kept in both passes, whatever the box says.
        EXPECT_EQ(storedSetting("UserName"), "dj.anna");
    }
}

// The user signs in from the dialog, then a track goes up with the licence that sign-in granted.
TEST_F(SignInDialogGui, ASignedInUserUploadsATrack)
{
    web.server.answer([](const LoopbackHttpServer::Request& request) {
        // Sign-in gets the reply with the licence, and any other path gets the upload's reply, so
        // one server plays both parts.
        return LoopbackHttpServer::Reply{200, request.path == "/SignInUrl" ? signedInReply : "<r result=\"true\" uploadComplete=\"1\"/>"};
    });
    // The dialog must answer 1, its result for a completed sign-in; without it there is no licence
    // to upload with.
    ASSERT_EQ(workDialog([&](const std::string& window) {
                  fillIn(window, "dj.anna", "pw");
                  ModalUser::key(window, "Return");
              }),
              1);
    ASSERT_TRUE(web.client().isSignedIn());

    const auto track = makeNoiseFile(web.home.getChildFile("Opening Track.mp3"), 500000, 11);
    const auto beats = makeNoiseFile(web.home.getChildFile("beats.str"), 2000, 12);
    RecordingStackLog stackLog;
    MultipartUploader uploader(stackLog);
    const juce::String checksum = juce::MD5(track).toHexString();
    // The address comes from the start-up data, as in the program, and so also checks that this
    // data points to the loopback service.
    const auto reply = uploader.startUpload(VantStartUpData::getInstance().getSendTrackScriptUrl(),
                                            {{"username", "dj.anna"},
                                             {"license", juce::String(web.client().getLicenceId())},
                                             {"trackGlobalID", "0123456789abcdef0123456789abcdef"},
                                             {"checksum", checksum}},
                                            track, "track", beats, "beatsVector");
    EXPECT_EQ(reply, "<r result=\"true\" uploadComplete=\"1\"/>");
    const auto uploads = web.requestsTo("/SendTrackScriptUrl");
    ASSERT_EQ(uploads.size(), 1u);
    const auto parts = multipartParts(uploads[0]);
    ASSERT_EQ(parts.size(), 6u);
    // The parts are sorted by field name, so 0 is the checksum and 1 the license, although
    // username was passed first; the files follow from 4. The digest JUCE computed must equal the
    // one from the test's helper.
    EXPECT_EQ(parts[0].text, md5sumOf(track));
    EXPECT_EQ(parts[1].text, "77");
    // The space in the file name has to survive the part's header.
    EXPECT_EQ(parts[4].filename, "Opening Track.mp3");
    EXPECT_EQ(parts[4].md5, md5sumOf(track));
}
