#pragma once

#include "foundation/dialogs/MessageBoxService.h"

// The program's message boxes as JUCE alert windows, installed for this object's lifetime.
class AlertWindowMessageBoxes : public MessageBoxService
{
public:
    AlertWindowMessageBoxes();
    ~AlertWindowMessageBoxes() override;

    void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& buttonText) override;
};
