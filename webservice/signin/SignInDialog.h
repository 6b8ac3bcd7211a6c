#pragma once

#include "foundation/dialogs/NativeDialog.h"

// Asks for the web service's user name and password on IDD_SIGN_IN_DIALOG and signs in itself on
// Login: a failed attempt keeps the dialog open with its input, so the user can correct it. Ends
// with 1 once the service answered (signed in, or the client refused) and 2 on Cancel or close.
// Login is enabled exactly while both fields hold text. The remember box decides whether the
// password outlives the session (Communication::setRememberPassword).
class SignInDialog : public juce::NativeDialog
{
public:
    enum Control
    {
        loginButton = 1,
        cancelButton = 2,
        userLabel = 1015,
        passwordLabel = 1016,
        rememberBox = 1017,
        userField = 1018,
        passwordField = 1019,
        createAccountLink = 1028,
        forgotPasswordLink = 1029
    };

    SignInDialog();

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int) override {}

    // True while the attempt failed and the dialog stays open.
    bool logIn();
};
