#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events as the list box hands them to a table's model, made without a display: a press or
// release at (x, y) of component with the buttons and keys of mods.
inline juce::MouseEvent mouseEventAt(juce::Component& component, int x, int y, juce::ModifierKeys mods,
                                     int clicks = 1)
{
    const juce::Point<float> at{float(x), float(y)};
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, at, now, clicks, false);
}

inline const juce::ModifierKeys leftButton(juce::ModifierKeys::leftButtonModifier);
inline const juce::ModifierKeys ctrlLeftButton(juce::ModifierKeys::leftButtonModifier |
                                               juce::ModifierKeys::ctrlModifier);
inline const juce::ModifierKeys rightButton(juce::ModifierKeys::rightButtonModifier);
