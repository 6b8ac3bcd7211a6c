/*
 * Adds to JUCE's resizer bar a fresh layout before each drag, a block on dragging for the fixed
 * header, and the handing on of keyboard focus to the window below.
 */
#include "app/miniwindows/MiniWindowHeader.h"

#include "app/miniwindows/MiniWindowContainer.h"

MiniWindowHeader::MiniWindowHeader(MiniWindowContainer& container, juce::StretchableLayoutManager& layout,
                                   int itemIndex, MiniWindow& window, bool draggable)
    : juce::StretchableLayoutResizerBar(&layout, itemIndex, false), container(container), window(window),
      draggable(draggable)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    // Without this a click would not give the header the focus, and focusGained could not pass it
    // to the window.
    setWantsKeyboardFocus(true);
    repaintOnRequest = window.repaintRequest.connect([this] { repaint(); });
}

void MiniWindowHeader::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff0d0d0d));
}

void MiniWindowHeader::mouseDown(const juce::MouseEvent& e)
{
    // The drag starts from the heights as they are, not from the shares of the last layout.
    container.layout(false);
    juce::StretchableLayoutResizerBar::mouseDown(e);
}

void MiniWindowHeader::mouseDrag(const juce::MouseEvent& e)
{
    // Only the movement is held back: a header that is not draggable still lays the stack out on
    // mouseDown.
    if (draggable)
        juce::StretchableLayoutResizerBar::mouseDrag(e);
}

void MiniWindowHeader::focusGained(FocusChangeType)
{
    window.toFront(true);
}
