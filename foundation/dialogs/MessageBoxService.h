#pragma once

#include <juce_core/juce_core.h>

// The icon kinds of a box, numbered as JUCE's alert icon types. Kept here rather than taken from
// juce_gui_basics so that code which only asks for a box needs no graphics libraries.
enum class MessageBoxIcon
{
    none = 0,
    question = 1,
    warning = 2,
    information = 3
};

// The one way the program shows its modal message boxes, so that logic stays testable without a
// display: the application frame installs the real boxes, tests install a recording one.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;

    // A modal box with one button; the native box shows no icon whatever the kind. An empty button
    // text shows the translated "ok". Returns when the user has closed the box.
    virtual void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title,
                                      const juce::String& message, const juce::String& buttonText) = 0;

    // Installs the service every box goes through; null removes it. The caller keeps ownership and
    // removes it before destroying it.
    static void install(MessageBoxService* service);

    // The installed service, or null.
    static MessageBoxService* installed();
};

// The program's plain warning box: title and message already translated, the default button. With
// no service installed yet (early start-up, tools) the texts go to the log as a warning instead.
void showMessageBox(const juce::String& title, const juce::String& message);
