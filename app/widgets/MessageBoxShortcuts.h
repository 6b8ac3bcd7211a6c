#pragma once

#include "foundation/dialogs/MessageBoxService.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The program's boxes asked with JUCE's alert icon types, as the panels name them; each goes to the
// installed MessageBoxService's box of the same name with the icon of the same number. Empty button
// texts show the translations of "ok", "cancel", "yes" and "no". Results: OK/Cancel true for OK;
// Yes/No/Cancel 1 Yes, 2 No, 0 Cancel.
void showNativeMessageBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          const juce::String& buttonText = {});
bool showNativeOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                           const juce::String& okText = {}, const juce::String& cancelText = {});
int showNativeYesNoCancelBox(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                             const juce::String& yesText = {}, const juce::String& noText = {},
                             const juce::String& cancelText = {});
