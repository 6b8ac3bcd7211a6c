#pragma once

#include <juce_events/juce_events.h>

// Asks a library or device info window to select a row of its table once the message loop runs.
class ChangeTableRowMessage : public juce::Message
{
public:
    explicit ChangeTableRowMessage(int row) : row(row) {}

    const int row;
};
