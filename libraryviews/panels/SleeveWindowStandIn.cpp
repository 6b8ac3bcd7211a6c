/*
 * Fills the column with one dark colour, then draws the right edge over it.
 */
#include "libraryviews/panels/SleeveWindowStandIn.h"

namespace
{
const juce::Colour emptyColour(0xff171717);
const juce::Colour edgeColour(0xff000000);
} // namespace

void SleeveWindowStandIn::paint(juce::Graphics& g)
{
    g.fillAll(emptyColour);
    g.setColour(edgeColour);
    g.drawVerticalLine(getWidth() - 1, 0.0f, static_cast<float>(getHeight()));
}
