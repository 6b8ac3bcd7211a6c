#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class Image;
}

// The notification codes that a window reports with a control's id.
namespace ControlNotification
{
enum : int
{
    clicked = 0,            // a button
    selectionChanged = 1,   // a combo box's selection
    comboBoxEdited = 5,     // the text of an editable combo box
    editChanged = 0x300     // the text of an edit field
};
}

// A dialog resource built into a running window, as juce::NativeDialog sees it: the application frame's
// JUCE window, or a test's scripted stand-in. Made by the MessageBoxService that runs the dialog; every
// operation runs on the message thread unless it says otherwise. Operations on an id that the window
// lacks do nothing (getters answer empty, false or -1). Changes made here notify nobody: only the
// user's changes reach the dialog, through NativeDialog::controlNotified.
class NativeDialogWindow
{
public:
    virtual ~NativeDialogWindow() = default;

    // Shows the window; focusFirstControl gives the first control that takes focus the keyboard.
    virtual void show(bool focusFirstControl) = 0;
    // Runs the modal loop until end() and answers the result given there.
    virtual int runModal() = 0;
    // Ends the modal loop with result, once no mouse button is held on the window; any thread.
    virtual void end(int result) = 0;

    virtual void setTitle(const juce::String& title) = 0;
    virtual void setText(int id, const juce::String& text) = 0;
    virtual juce::String getText(int id) = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) = 0;
    virtual int getSelection(int id) = 0;
    virtual void setSelection(int id, int index) = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual void setVisible(int id, bool visible) = 0;
    virtual void selectAllAndFocus(int id) = 0;
    // A copy of image (null clears the picture).
    virtual void setImage(int id, const juce::Image* image) = 0;
    // Adds the items in order and widens the drop-down to the widest item text plus 5 pixels.
    virtual void addItems(int id, const juce::StringArray& items) = 0;
    // The range and the position of a progress bar; any thread.
    virtual void setProgressRange(int id, int minimum, int maximum) = 0;
    virtual void setProgressPosition(int id, int position) = 0;
};
