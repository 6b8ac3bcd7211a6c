#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The content of the main window: for now a dark, opaque surface named "Vantrelle Editor".
class VantrelleComponent : public juce::Component
{
public:
    VantrelleComponent();

    // Whether the program may close now; the device library is written back first.
    bool canQuit();

    void paint(juce::Graphics& g) override;
};
