/*
 * Runs the sign-in form: commandReceived handles the links, keeps the Login button in step with
 * the fields, and passes Login on to logIn, which hands the input to Communication.
 */
#include "webservice/signin/SignInDialog.h"

#include "webservice/client/Communication.h"
#include "webservice/client/WebPages.h"
#include "webservice/startup/VantStartUpData.h"

namespace
{
void openIfSet(const juce::String& address)
{
    // An address that is not set makes the link do nothing.
    if (address.isNotEmpty())
        openWebPage(address);
}
} // namespace

SignInDialog::SignInDialog() : juce::NativeDialog("IDD_SIGN_IN_DIALOG", TRANS("sign_in_dialog_title"))
{
}

bool SignInDialog::initDialog()
{
    setItemText(userLabel, TRANS("User name"));
    setItemText(passwordLabel, TRANS("Password"));
    setItemText(rememberBox, TRANS("Remember me"));
    setItemText(createAccountLink, TRANS("Create an account"));
    setItemText(forgotPasswordLink, TRANS("Forgot password?"));
    setItemText(cancelButton, TRANS("Cancel"));
    setItemText(loginButton, TRANS("Login"));
    setItemEnabled(loginButton, false);
    return true;
}

bool SignInDialog::commandReceived(int id)
{
    if (id == loginButton)
        return logIn();
    if (id == createAccountLink)
        openIfSet(VantStartUpData::getInstance().getJoinInUrl());
    else if (id == forgotPasswordLink)
        openIfSet(VantStartUpData::getInstance().getLostPasswordUrl());
    // Reached after every command except Login, so the button's state is worked out again from
    // both fields each time.
    setItemEnabled(loginButton, getItemText(userField, {}).isNotEmpty() && getItemText(passwordField, {}).isNotEmpty());
    return false;
}

bool SignInDialog::logIn()
{
    auto& client = *Communication::getInstance();
    // Credentials and the remember choice are set before signIn, so that they are in place for the
    // attempt.
    client.setCredentials(getItemText(userField, {}), getItemText(passwordField, {}));
    client.setRememberPassword(isItemChecked(rememberBox));
    return client.signIn() == 1;
}
