#pragma once

#include "musicdb/records/TrackFilter.h"
#include "musicdb/records/TrackMd.h"

#include <juce_graphics/juce_graphics.h>

// What one track cell shows: its text, the text's colour and justification. The painter draws it;
// the play list and the case tables use the same rules through the painter.
struct TrackCellText
{
    juce::String text;
    juce::Colour colour;
    int justification = juce::Justification::centredLeft;
};

// The inputs of one cell besides the record: see paintTrackCell.
struct TrackCellState
{
    juce::int64 cuePosition = 0; // samples at the engine sample rate
    const TrackFilter* filter = nullptr;
    bool hot = false;     // the clickable cell under the mouse
    bool playing = false; // the track plays in the player now
    int number = 0;       // shown in the status column when positive
};

// The text of the cell in columnId for the record; defaultColour is the colour the table set for
// the row. Playing rows are white, unanalysed or unreadable ones grey; values the filter holds (or
// the hot cell of a column that filters) are magenta.
TrackCellText describeTrackCell(const tl::TrackMd& record, const TrackCellState& state, int columnId,
                                juce::Colour defaultColour);
