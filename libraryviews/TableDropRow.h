#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drop row of the tables that take rows at a place (the play list, the case table): the row a
// drop inserts before, rowCount meaning after the last row, and the white line that shows it.
// Message thread.

// The drop row for the point (x, y) of the list box: after the last row from the lower half of the
// last row on and below the rows, else the row under the point. Scrolls so that the rows around
// that row are visible.
int dropRowAt(juce::ListBox& listBox, int rowCount, int x, int y);

// Over a painted row background: the white line at the row's top edge when it is the drop row, at
// the last row's bottom edge when the drop goes after it.
void paintDropLine(juce::Graphics& g, int row, int rowCount, int dropRow, int width, int height);
