#pragma once

#include "foundation/dialogs/MessageBoxService.h"

#include <vector>

// Records every box instead of showing it; installed for its lifetime.
class RecordingMessageBoxes : public MessageBoxService
{
public:
    struct Shown
    {
        MessageBoxIcon icon;
        juce::String title, message, buttonText;
    };
    std::vector<Shown> shown;

    RecordingMessageBoxes() { install(this); }
    ~RecordingMessageBoxes() override { install(nullptr); }

    void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& buttonText) override
    {
        shown.push_back({icon, title, message, buttonText});
    }
};
