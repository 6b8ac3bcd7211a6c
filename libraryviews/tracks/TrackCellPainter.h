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
