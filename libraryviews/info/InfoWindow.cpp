/*
 * Draws the common frame of the info windows and, when the focus moves among their children,
 * refreshes the main menus and repaints the parent.
 */
#include "libraryviews/info/InfoWindow.h"

#include "libraryviews/info/MenuRefresh.h"

namespace
{
const juce::Colour fill(0xff181818);
const juce::Colour separator(39, 39, 39);
} // namespace

void InfoWindow::focusOfChildComponentChanged(FocusChangeType)
{
    refreshMainMenus();
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void InfoWindow::paintFrame(juce::Graphics& g, int separatorAboveBottom)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll(fill);
    g.setColour(juce::Colours::black);
    g.drawHorizontalLine(0, 0.0f, float(w));
    g.drawHorizontalLine(h - 1, 0.0f, float(w));
    g.drawVerticalLine(w - 1, 0.0f, float(h));
    // Drawn last and ended at w - 1, so that the separator does not cut through the black right
    // edge.
    g.setColour(separator);
    g.drawHorizontalLine(h - separatorAboveBottom, 0.0f, float(w - 1));
}
