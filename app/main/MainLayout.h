#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the main window's children sit for a content of width x height. The control tool bar reaches
// 14 pixels past the right edge (its own layout keeps the search field inside).
struct MainLayout
{
    static constexpr int bottomStripHeight = 28;

    juce::Rectangle<int> menuBar;
    juce::Rectangle<int> mixToolBar;
    juce::Rectangle<int> playerToolBar;
    juce::Rectangle<int> controlToolBar;
    juce::Rectangle<int> mixPanel; // the player panel shares it
    juce::Rectangle<int> miniWindowList;
    juce::Rectangle<int> progressPanel;
    juce::Point<int> shuffleButtons;
    juce::Point<int> resizeCorner;

    static MainLayout forSize(int width, int height);
};
