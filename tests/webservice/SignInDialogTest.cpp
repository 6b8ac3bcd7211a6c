// The sign-in dialog's answers to the service, worked through the recording boxes' scripted window.
#include "tests/webservice/support/WebServiceHarness.h"
#include "webservice/signin/SignInDialog.h"

#include <gtest/gtest.h>

// Each row plays the same script, Login and then Cancel, so the result tells which press ended the
// dialog. With invalidLogin the dialog survives Login and Cancel ends it with 2. With
// unsupportedClientVersion Login already ends it with 1 although the client is not signed in, so 1
// alone does not prove a sign-in.
TEST(SignInDialogReplies, OnlyAFailedAttemptKeepsTheDialogOpenWithItsInput)
{
    struct Case
    {
        std::string reply;
        int result;         // the dialog's, after Login and then Cancel
        bool signedIn;
        juce::String boxMessage; // empty: no box
    };
    const std::vector<Case> cases{
        {"<r result=\"false\" failureReason=\"invalidLogin\"/>", 2, false, "could_not_sign_in_message"},
        {"<r result=\"true\"/>", 1, true, {}},
        {"<r result=\"false\" failureReason=\"unsupportedClientVersion\"/>", 1, false, "unsupportedClientVersion"},
    };
    WebServiceHarness web;
    for (size_t index = 0; index < cases.size(); ++index)
    {
        const auto& c = cases[index];
        web.boxes.shown.clear();
        web.server.answerWith(c.reply);
        web.boxes.answers = {DialogScript()
                                 .type(SignInDialog::userField, "dj.anna")
                                 .type(SignInDialog::passwordField, "wrong")
                                 .press(SignInDialog::loginButton)
                                 .press(SignInDialog::cancelButton)};
        SignInDialog dialog;
        EXPECT_EQ(dialog.runModalLoop(), c.result) << c.reply;
        EXPECT_EQ(web.client().isSignedIn(), c.signedIn) << c.reply;
        // The server keeps its requests across the rows, so the totals expected are 1, 2 and 3.
        // One more per row means that Login posted once and Cancel posted nothing.
        EXPECT_EQ(web.requestsTo("/SignInUrl").size(), index + 1) << c.reply;
        const auto& controls = web.boxes.lastDialogControls;
        EXPECT_EQ(controls.at(SignInDialog::userField).text, "dj.anna") << c.reply;
        EXPECT_EQ(controls.at(SignInDialog::passwordField).text, "wrong") << c.reply;
        // The dialog is recorded among the shown boxes as well, so it is left out and only the
        // message boxes are compared.
        juce::StringArray messages;
        for (const auto& box : web.shownBoxes())
            if (box.kind != RecordingMessageBoxes::Kind::dialog)
                messages.add(box.message);
        EXPECT_EQ(messages, c.boxMessage.isEmpty() ? juce::StringArray() : juce::StringArray(c.boxMessage)) << c.reply;
    }
}
