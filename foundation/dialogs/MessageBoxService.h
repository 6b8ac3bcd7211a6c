#pragma once

#include <juce_core/juce_core.h>

struct DialogResource;
namespace juce
{
class NativeDialog;
}

// The icon kinds of a box, numbered as JUCE's alert icon types. Kept here rather than taken from
// juce_gui_basics so that code which only asks for a box needs no graphics libraries.
enum class MessageBoxIcon
{
    none = 0,
    question = 1,
    warning = 2,
    information = 3
};

// The one way the program shows its modal boxes, dialogs and file choosers, so that logic stays
// testable without a display: the application frame installs the real windows, tests install a
// scripted one. Everything runs on the message thread. Titles and messages come translated; an empty
// button text shows the translation of its default key ("ok", "cancel", "yes", "no").
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;

    // A box with one button; no icon whatever the kind. Returns when the user has closed it.
    virtual void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title,
                                      const juce::String& message, const juce::String& buttonText) = 0;
    // OK and Cancel, no icon: true when OK was pressed (Escape and the close box cancel).
    virtual bool showNativeOkCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                                       const juce::String& okText, const juce::String& cancelText) = 0;
    // Yes, No and Cancel with the icon of its kind: 1 Yes, 2 No, 0 Cancel or Escape.
    virtual int showNativeYesNoCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                                         const juce::String& yesText, const juce::String& noText,
                                         const juce::String& cancelText) = 0;

    // Runs dialog modally on its resource (NativeDialog::runInWindow) and answers its result.
    virtual int runDialog(juce::NativeDialog& dialog, const DialogResource& resource) = 0;

    // The file chosen to open, or the empty file when the user cancelled. filter holds wildcard
    // patterns separated by ';' ("*.mp3;*.wav"); an empty filter shows every file.
    virtual juce::File chooseFileToOpen(const juce::String& title, const juce::File& initialFile,
                                        const juce::String& filter) = 0;
    // The file chosen to save as, or the empty file; warnAboutOverwriting asks before an existing
    // file is chosen.
    virtual juce::File chooseFileToSave(const juce::String& title, const juce::File& initialFile,
                                        const juce::String& filter, bool warnAboutOverwriting) = 0;
    // The files chosen to open (several may be chosen), or none when the user cancelled.
    virtual juce::Array<juce::File> chooseFilesToOpen(const juce::String& title, const juce::File& initialFile,
                                                      const juce::String& filter) = 0;
    // The folder chosen, or the empty file when the user cancelled.
    virtual juce::File chooseDirectory(const juce::String& title, const juce::File& initialFile) = 0;

    // Installs the service everything goes through; null removes it. The caller keeps ownership and
    // removes it before destroying it.
    static void install(MessageBoxService* service);

    // The installed service, or null.
    static MessageBoxService* installed();
};

// The entry points of every box of the program. Without a service (early start-up, tools) the texts go
// to the log as a warning, and the boxes answer as cancelled: false, and -1 for Yes/No/Cancel.
void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                          const juce::String& buttonText = {});
bool showNativeOkCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                           const juce::String& okText = {}, const juce::String& cancelText = {});
int showNativeYesNoCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                             const juce::String& yesText = {}, const juce::String& noText = {},
                             const juce::String& cancelText = {});

// The program's plain warning box: title and message already translated, the default button.
void showMessageBox(const juce::String& title, const juce::String& message);
