/*
 * Puts a headline and a notice into the about dialog's two text controls as it starts, and runs
 * that dialog modally, one at a time.
 */
#include "app/about/AboutDialog.h"

#include "app/native/ModalOnce.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/startup/ApplicationVersion.h"

AboutDialog::AboutDialog(const juce::String& headline, const juce::String& body)
    : juce::NativeDialog("IDD_ABOUT_DIALOG", TRANS("about_title")), headline(headline), body(body)
{
}

bool AboutDialog::initDialog()
{
    setItemText(headlineText, headline);
    setItemText(noticeText, body);
    return true;
}

void showAboutBox()
{
    // Static, so the flag outlives this call and a second call finds it set.
    static bool open = false;
    runUnlessOpen(open, [] {
        AboutDialog dialog(TRANS("current_version") + " " + startup::applicationVersion,
                           juce::File(getResourceFile("legalNotice.txt")).loadFileAsString());
        dialog.runModalLoop();
    });
}
