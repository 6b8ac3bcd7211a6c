#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the mix panel puts its children for a panel width, the pixel width of the shown mix name and
// whether the sleeve column is shown.
struct MixPanelLayout
{
    static constexpr int sleeveColumnWidth = 170;
    static constexpr int sequencerHeight = 210;

    juce::Rectangle<int> sleeve;    // empty while the sleeve is hidden
    juce::Rectangle<int> sequencer; // one pixel wider than the space it fills
    juce::Rectangle<int> nameLabel;
    int playPositionOffset = 0;     // keeps the sequencer's play-position label right of the name

    static MixPanelLayout forPanel(int width, int nameWidth, bool sleeveShown);
};
