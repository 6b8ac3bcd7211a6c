/*
 * Answers each request of the two service interfaces with a JUCE window and turns the outcome into
 * the plain value the caller expects. Constructing the object installs it as the message box
 * service and destroying it clears that place again. Boxes fill in missing button texts by
 * translation, dialogs run in a window made for the call, and the four choosers share one helper
 * that builds the JUCE file chooser.
 */
#include "app/native/AlertWindowMessageBoxes.h"

#include "app/native/ResourceDialogWindow.h"
#include "app/native/WindowPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::String orTranslated(const juce::String& text, const char* key)
{
    // The key is looked up at each call, so a default button text follows the language in use when
    // the box opens.
    return text.isNotEmpty() ? text : juce::translate(key);
}

juce::MessageBoxIconType iconType(MessageBoxIcon icon)
{
    // The number is carried over unchanged, so both enumerations must give the same icon the same
    // value; a new or moved icon has to keep to that.
    return static_cast<juce::MessageBoxIconType>(icon);
}

// JUCE's own file dialog: the same on every desktop, and no outside program involved.
juce::FileChooser fileChooser(const juce::String& title, const juce::File& initialFile, const juce::String& filter)
{
    return juce::FileChooser(title, initialFile, filter, false);
}
} // namespace

AlertWindowMessageBoxes::AlertWindowMessageBoxes()
{
    install(this);
}

AlertWindowMessageBoxes::~AlertWindowMessageBoxes()
{
    // Clears the installed service, so that a later request does not go to an object that is gone.
    install(nullptr);
}

// The one-button and the OK/Cancel boxes show no icon, whatever their kind.
void AlertWindowMessageBoxes::showNativeMessageBox(MessageBoxIcon, const juce::String& title,
                                                   const juce::String& message, const juce::String& buttonText)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::NoIcon, title, message,
                                      orTranslated(buttonText, "ok"));
}

bool AlertWindowMessageBoxes::showNativeOkCancelBox(MessageBoxIcon, const juce::String& title,
                                                    const juce::String& message, const juce::String& okText,
                                                    const juce::String& cancelText)
{
    // An empty text is replaced for each button on its own, so a caller can name one button and
    // leave the other to the translation.
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::NoIcon, title, message,
                                              orTranslated(okText, "ok"), orTranslated(cancelText, "cancel"));
}

int AlertWindowMessageBoxes::showNativeYesNoCancelBox(MessageBoxIcon icon, const juce::String& title,
                                                      const juce::String& message, const juce::String& yesText,
                                                      const juce::String& noText, const juce::String& cancelText)
{
    // Unlike the two boxes above, this one passes the caller's icon on to the alert window.
    return juce::AlertWindow::showYesNoCancelBox(iconType(icon), title, message, orTranslated(yesText, "yes"),
                                                 orTranslated(noText, "no"), orTranslated(cancelText, "cancel"));
}

int AlertWindowMessageBoxes::runDialog(juce::NativeDialog& dialog, const DialogResource& resource)
{
    // The window lives on the stack for this one run: it is built from the resource before the
    // dialog starts and destroyed once runInWindow has returned its result.
    ResourceDialogWindow window(resource, dialog);
    return dialog.runInWindow(window);
}

juce::File AlertWindowMessageBoxes::chooseFileToOpen(const juce::String& title, const juce::File& initialFile,
                                                     const juce::String& filter)
{
    auto chooser = fileChooser(title, initialFile, filter);
    // getResult is read only after the browser reports a choice; a cancelled one gives an empty
    // File.
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::File AlertWindowMessageBoxes::chooseFileToSave(const juce::String& title, const juce::File& initialFile,
                                                     const juce::String& filter, bool warnAboutOverwriting)
{
    auto chooser = fileChooser(title, initialFile, filter);
    return chooser.browseForFileToSave(warnAboutOverwriting) ? chooser.getResult() : juce::File();
}

juce::Array<juce::File> AlertWindowMessageBoxes::chooseFilesToOpen(const juce::String& title,
                                                                   const juce::File& initialFile,
                                                                   const juce::String& filter)
{
    auto chooser = fileChooser(title, initialFile, filter);
    // getResults returns the whole selection, where getResult is meant for a single file.
    return chooser.browseForMultipleFilesToOpen() ? chooser.getResults() : juce::Array<juce::File>();
}

juce::File AlertWindowMessageBoxes::chooseDirectory(const juce::String& title, const juce::File& initialFile)
{
    // Directories are not matched by a file pattern, so the filter stays empty.
    auto chooser = fileChooser(title, initialFile, {});
    return chooser.browseForDirectory() ? chooser.getResult() : juce::File();
}

int AlertWindowMessageBoxes::showNativePopupMenu(const juce::PopupMenu& menu, juce::Component* owner, int x, int y)
{
    return showWindowPopupMenu(menu, owner, x, y);
}
