#pragma once

namespace juce
{
class Component;
}

// What the control tool bar drives in the main window: the view and the four mini windows (0 mix
// list, 1 case list, 2 editor, 3 device). Message thread only.
class ControlToolBarHost
{
public:
    virtual ~ControlToolBarHost() = default;

    virtual bool isMixViewShown() const = 0;
    virtual void showMixView() = 0;
    virtual void showPlayerView() = 0;
    // False while the window does not exist (yet).
    virtual bool isMiniWindowOpen(int index) const = 0;
    virtual void openMiniWindow(int index, bool open) = 0;
    // The component whose moves and resizes the search field follows.
    virtual juce::Component& mainComponent() = 0;
};
