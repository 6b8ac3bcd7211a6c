/*
 * Joins both service interfaces in one object, which is what lets the free function
 * showNativePopupMenu reach the menus by a dynamic cast from the installed message box service.
 */
#pragma once

#include "app/native/PopupMenuService.h"
#include "foundation/dialogs/MessageBoxService.h"

// The program's boxes, dialogs, file choosers and popup menus as JUCE windows, installed for this
// object's lifetime: boxes are alert windows, dialogs ResourceDialogWindows, choosers JUCE's own file
// dialogs, menus JUCE popup windows (WindowPopupMenu.h).
class AlertWindowMessageBoxes : public MessageBoxService, public PopupMenuService
{
public:
    // Installs the object at once, so it has to exist before the first box, dialog or menu is
    // asked for.
    AlertWindowMessageBoxes();
    ~AlertWindowMessageBoxes() override;

    void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& buttonText) override;
    // True when OK was pressed, false when the box was cancelled.
    bool showNativeOkCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                               const juce::String& okText, const juce::String& cancelText) override;
    // Answers as JUCE does: 1 for yes, 2 for no, 0 for cancel.
    int showNativeYesNoCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                                 const juce::String& yesText, const juce::String& noText,
                                 const juce::String& cancelText) override;
    int runDialog(juce::NativeDialog& dialog, const DialogResource& resource) override;
    // An empty File means that the user cancelled; callers must test for it before using the
    // result.
    juce::File chooseFileToOpen(const juce::String& title, const juce::File& initialFile,
                                const juce::String& filter) override;
    // With warnAboutOverwriting the chooser asks before it accepts a file that exists.
    juce::File chooseFileToSave(const juce::String& title, const juce::File& initialFile, const juce::String& filter,
                                bool warnAboutOverwriting) override;
    // The array is empty when the user cancelled.
    juce::Array<juce::File> chooseFilesToOpen(const juce::String& title, const juce::File& initialFile,
                                              const juce::String& filter) override;
    juce::File chooseDirectory(const juce::String& title, const juce::File& initialFile) override;
    int showNativePopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y) override;
};
