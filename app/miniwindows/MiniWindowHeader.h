#pragma once

#include "foundation/signals/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MiniWindow;
class MiniWindowContainer;

// The bar above a mini window: dragging it moves the boundary with the window above (the first
// header does not move); clicking it brings its window to the front with the keyboard focus.
// Message thread only.
class MiniWindowHeader : public juce::StretchableLayoutResizerBar
{
public:
    MiniWindowHeader(MiniWindowContainer& container, juce::StretchableLayoutManager& layout, int itemIndex,
                     MiniWindow& window, bool draggable);

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void focusGained(FocusChangeType cause) override;

private:
    MiniWindowContainer& container;
    MiniWindow& window;
    bool draggable;
    lite::signals::ScopedConnection repaintOnRequest;
};
