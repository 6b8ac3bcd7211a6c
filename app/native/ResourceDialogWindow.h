#pragma once

#include "app/native/ResourceDialogControls.h"
#include "foundation/dialogs/NativeDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <optional>

// A dialog resource as a modal JUCE window with the system's frame: its client area is the resource's
// size in dialog units, centred in the main display's work area (style C) or with its top left at the
// work area's quarter point. Return presses the enabled default button, Escape and the close box give
// command 2; everything reaches the dialog through NativeDialog::controlNotified.
class ResourceDialogWindow : public juce::DocumentWindow,
                             public NativeDialogWindow,
                             private juce::AsyncUpdater,
                             private juce::Timer
{
public:
    ResourceDialogWindow(const DialogResource& resource, juce::NativeDialog& dialog);
    ~ResourceDialogWindow() override;

    using juce::DocumentWindow::setEnabled;
    using juce::DocumentWindow::setVisible;

    void show(bool focusFirstControl) override;
    int runModal() override;
    void end(int result) override;

    void setTitle(const juce::String& title) override;
    void setText(int id, const juce::String& text) override;
    juce::String getText(int id) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) override;
    int getSelection(int id) override;
    void setSelection(int id, int index) override;
    void setEnabled(int id, bool enabled) override;
    void setVisible(int id, bool visible) override;
    void selectAllAndFocus(int id) override;
    void setImage(int id, const juce::Image* image) override;
    void addItems(int id, const juce::StringArray& items) override;
    void setProgressRange(int id, int minimum, int maximum) override;
    void setProgressPosition(int id, int position) override;

    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void closeButtonPressed() override;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    // Ends the modal loop with the pending result unless a mouse button is held on the window.
    void endUnlessMouseHeld();
    bool mouseHeldOnWindow() const;
    void placeOnDisplay(bool centred);
    void giveFocus();

    juce::NativeDialog& dialog;
    ResourceDialogControls controls;
    juce::Component::SafePointer<juce::Component> focusBefore, focusTarget;
    std::mutex endLock;
    std::optional<int> pendingResult; // the first end asked for wins
};
