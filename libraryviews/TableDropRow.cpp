/*
 * Turns a mouse position into an insertion row and paints the line for it.
 */
#include "libraryviews/TableDropRow.h"

int dropRowAt(juce::ListBox& listBox, int rowCount, int x, int y)
{
    // Probing half a row higher finds the lower half of the last row: with 5 unscrolled rows of 20
    // pixels, y = 95 probes 85, which is row 4, so 5 is returned.
    const int above = listBox.getRowContainingPosition(x, y - listBox.getRowHeight() / 2);
    const int under = listBox.getRowContainingPosition(x, y);
    if (under >= 0)
    {
        listBox.scrollToEnsureRowIsOnscreen(under + 1 > rowCount ? under : under + 1);
        listBox.scrollToEnsureRowIsOnscreen(under == 0 ? 0 : under - 1);
    }
    if (above == rowCount - 1)
        return rowCount;
    return under >= 0 ? under : rowCount;
}

void paintDropLine(juce::Graphics& g, int row, int rowCount, int dropRow, int width, int height)
{
    g.setColour(juce::Colours::white);
    if (row == dropRow)
        g.drawHorizontalLine(0, 0.0f, float(width));
    else if (row == rowCount - 1 && dropRow == rowCount)
        g.drawHorizontalLine(height - 1, 0.0f, float(width));
}
