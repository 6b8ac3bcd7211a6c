#pragma once

#include "app/widgets/DraggableTextButton.h"

#include <array>
#include <memory>

// The six tool buttons of a transport tool bar, one per tool type of the editor, side by side from
// x 170 at y 6, each 72 x 18: "X-FADE" (2), "EQ" (16), "FILTER" (8), "FX" (4), "LOOP" (64) and
// "REVERSE" (32). Each shows the translation of its text key, centred, in its tool colour. Message
// thread only.
class ToolTypeButtons
{
public:
    static constexpr int count = 6;

    // The colours at the given opacity (the player's bar dims them).
    explicit ToolTypeButtons(float opacity);

    // Adds the buttons to the bar, visible, at their places.
    void addTo(juce::Component& bar);
    // Sets the texts again to the translations of their keys.
    void refreshTexts();

    auto begin() { return buttons.begin(); }
    auto end() { return buttons.end(); }

private:
    std::array<std::unique_ptr<DraggableTextButton>, count> buttons;
};

// The tool type of a button's name, which is also the text its drag carries; 0 for any other text.
int toolTypeNamed(const juce::String& name);
