/*
 * Fills the controls when the dialog opens and copies the check box into a member when it closes,
 * so that the caller can read the choice after the modal loop.
 */
#include "exchange/trackops/MissingTrackDialog.h"

namespace
{
constexpr int yesButton = 1, noButton = 2;
}

MissingTrackDialog::MissingTrackDialog(const juce::String& title, const juce::String& text)
    : juce::NativeDialog("IDD_FILE_MISSING_DIALOG", title), message(text)
{
}

bool MissingTrackDialog::initDialog()
{
    setItemText(messageText, message);
    setItemText(autoLocateBox, TRANS("auto_locate_related_files"));
    setItemChecked(autoLocateBox, autoLocateRelated);
    setItemText(yesButton, TRANS("yes"));
    setItemText(noButton, TRANS("no"));
    setItemText(skipButton, TRANS("skip"));
    return true;
}

bool MissingTrackDialog::commandReceived(int id)
{
    // Skip ends the dialog with its own id, 1083, which the caller can tell from 1 and 2.
    if (id == skipButton)
        endDialog(skipButton);
    return false;
}

void MissingTrackDialog::dialogClosed(int)
{
    autoLocateRelated = isItemChecked(autoLocateBox);
}
