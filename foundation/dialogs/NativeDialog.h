#pragma once

#include "foundation/dialogs/NativeDialogWindow.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{
// One input dialog of the program, on a dialog resource (DialogResource.h), driven by a subclass:
//     class SaveAsDialog : public juce::NativeDialog {
//         bool initDialog() override { setItemText(1000, TRANS("save_as_label")); return true; }
//         bool commandReceived(int id) override { setItemEnabled(1, getItemText(1001, {}).isNotEmpty()); return false; }
//         void dialogClosed(int result) override { if (result == 1) name = getItemText(1001, {}); }
//     };
//     SaveAsDialog dialog("IDD_SAVE_AS_DIALOG", TRANS("save_as_title"));
//     if (dialog.runModalLoop() == 1) ...
// The dialog runs through the installed MessageBoxService, so tests answer it without a display.
// Results: the id of the button that ended it (1 OK, 2 Cancel, Escape and the close box), the value
// given to endDialog, or -1 when it could not run (no such resource, no service, or a slot threw).
class NativeDialog
{
public:
    NativeDialog(const String& resourceName, const String& title);
    virtual ~NativeDialog();

    // Shows the dialog modally on the message thread and answers its result; once per object.
    int runModalLoop();
    // Ends the modal loop with result; any thread. Nothing when the dialog is not running.
    void endDialog(int result);

    // Control helpers, on the message thread while the dialog runs (setProgressBar: any thread).
    void setItemText(int id, const String& text); // id 0 sets the window title
    String getItemText(int id, const String& defaultText); // at most 511 characters
    void setItemChecked(int id, bool checked);
    bool isItemChecked(int id);
    int getComboBoxSelection(int id); // -1 when none
    void setComboBoxSelection(int id, int index);
    void setItemEnabled(int id, bool enabled);
    void setItemVisible(int id, bool visible);
    void selectAllAndFocus(int id);
    void setItemImage(int id, Image* image);
    void fillComboBox(int id, const StringArray& items);
    // The first call for an id sets the bar's range to 0..1000; value is clamped to 0..1.
    void setProgressBar(int id, double value);

    // The running window's side, called by the service that built it.
    const String& getResourceName() const;
    // Runs the dialog's lifetime in window: title, initDialog, show, the modal loop, dialogClosed.
    // Throws what a slot threw.
    int runInWindow(NativeDialogWindow& window);
    // A notification from control id: a button click (0), a combo-box selection change (1) or edit
    // change (5), an edit change (0x300); other codes are not passed on.
    void controlNotified(int id, int notificationCode);

protected:
    // On the window's creation; true lets the window give the first control the focus.
    virtual bool initDialog() = 0;
    // A command or control notification; true when handled. An unhandled id 1 to 11 ends the dialog.
    virtual bool commandReceived(int id) = 0;
    // After the modal loop ended, before the window goes.
    virtual void dialogClosed(int result) = 0;

private:
    struct Record;
    std::unique_ptr<Record> record;

    NativeDialogWindow* window() const;
};
} // namespace juce
