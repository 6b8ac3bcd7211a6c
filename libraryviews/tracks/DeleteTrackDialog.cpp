/*
 * Fills in the dialog's translated texts, returns false for each command and keeps the check box
 * state for the caller.
 */
#include "libraryviews/tracks/DeleteTrackDialog.h"

namespace
{
constexpr int yesButton = 1, noButton = 2;
}

DeleteTrackDialog::DeleteTrackDialog(const juce::String& title, const juce::String& text)
    : juce::NativeDialog("IDD_FILE_DELETE_DIALOG", title), message(text)
{
}

bool DeleteTrackDialog::initDialog()
{
    setItemText(messageText, message);
    setItemText(moveToBinBox, TRANS("remove_track_also_move_to_bin"));
    setItemText(yesButton, TRANS("yes"));
    setItemText(noButton, TRANS("no"));
    return true;
}

bool DeleteTrackDialog::commandReceived(int)
{
    return false;
}

void DeleteTrackDialog::dialogClosed(int)
{
    // Read whichever button closed the dialog, so the box can be ticked after a No: callers must
    // look at the answer first.
    moveToBin = isItemChecked(moveToBinBox);
}
