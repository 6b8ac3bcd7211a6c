#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's look and feel, installed as the default at start-up; it draws as JUCE's own for now.
class VantrelleLookAndFeel : public juce::LookAndFeel_V4
{
};
