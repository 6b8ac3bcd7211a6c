/*
 * Passes each box on to the overload of the same name that takes a MessageBoxIcon, with the texts
 * unchanged and the result returned as it comes.
 */
#include "app/widgets/MessageBoxShortcuts.h"

namespace
{
MessageBoxIcon iconOf(juce::MessageBoxIconType icon)
{
    // The cast keeps the number, so both enums must number their icons alike; reordering one would
    // change the icon without a compile error.
    return static_cast<MessageBoxIcon>(static_cast<int>(icon));
}
} // namespace

void showNativeMessageBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          const juce::String& buttonText)
{
    // The converted icon's type selects the other overload; passing icon itself would make this
    // function call itself endlessly.
    showNativeMessageBox(iconOf(icon), title, message, buttonText);
}

bool showNativeOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                           const juce::String& okText, const juce::String& cancelText)
{
    return showNativeOkCancelBox(iconOf(icon), title, message, okText, cancelText);
}

int showNativeYesNoCancelBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                             const juce::String& yesText, const juce::String& noText, const juce::String& cancelText)
{
    return showNativeYesNoCancelBox(iconOf(icon), title, message, yesText, noText, cancelText);
}
