#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A mouse event on the component at (x, y), dragged dx from there; the buttons in mods.
inline juce::MouseEvent mouseEventAt(juce::Component& on, int x, int y, juce::ModifierKeys mods = {}, int dx = 0)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            {static_cast<float>(x + dx), static_cast<float>(y)},
            mods,
            juce::MouseInputSource::defaultPressure,
            0.0f, 0.0f, 0.0f, 0.0f,
            &on, &on, now,
            {static_cast<float>(x), static_cast<float>(y)},
            now, 1, dx != 0};
}
