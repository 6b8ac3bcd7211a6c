#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image button that shows its down image (else its over image, else its normal one) for as long
// as it is on, not only while pressed; when off it chooses as JUCE's image button does. JUCE 7's
// image button already chooses this way: the class names the behaviour the panels rely on.
class StateImageButton : public juce::ImageButton
{
public:
    explicit StateImageButton(const juce::String& name = {}) : juce::ImageButton(name) {}
};
