#include "libraryviews/panels/MixPanelLayout.h"

MixPanelLayout MixPanelLayout::forPanel(int width, int nameWidth, bool sleeveShown)
{
    MixPanelLayout layout;
    if (sleeveShown)
    {
        const int column = sleeveColumnWidth + 1;
        layout.sleeve = {0, 0, column, column};
        layout.sequencer = {column, 0, width - sleeveColumnWidth, sequencerHeight};
        // The sequencer starts at the column's edge: only a name reaching past it pushes the label.
        layout.playPositionOffset = nameWidth > 155 ? nameWidth - 150 : 5;
    }
    else
    {
        layout.sequencer = {0, 0, width + 1, sequencerHeight};
        layout.playPositionOffset = nameWidth + 20;
    }
    layout.nameLabel = {15, 177, width - 15, 25};
    return layout;
}
