#pragma once

#include "musicdb/records/TrackFilter.h"
#include "musicdb/records/TrackMd.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

// Paints the text of one track cell (and, in the status column, the play or pause mark) over a
// row whose background the table has painted, in the table's font (height 11). The cell is clipped
// to y 1 .. height - 1 and its width. Message thread.
void paintTrackCell(juce::Graphics& g, const std::shared_ptr<tl::TrackMd>& record, juce::int64 cuePosition,
                    const TrackFilter& filter, bool hot, bool playing, bool current, int columnId, int width,
                    int height, int number);

// Draws text in the table's font into (0, 0, width, height - 1), clipped so that the first and last
// pixel rows of the cell stay untouched. Every library table draws its cell text with it.
void drawTableCellText(juce::Graphics& g, const juce::String& text, juce::Colour colour, int justification, int width,
                       int height);
