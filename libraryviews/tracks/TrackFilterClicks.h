#pragma once

#include "musicdb/records/TrackFilter.h"
#include "musicdb/records/TrackMd.h"

#include <juce_core/juce_core.h>

// Filtering a track table by clicking values in its cells. A plain click toggles the clicked value
// in the library's filter at once; Ctrl-clicks collect values in a pending filter that joins the
// library's filter when Ctrl is released:
//     if (clickHitsCellText(x, cellLeft, cellRight, textWidth, justification))
//         toggleClickedValue(ctrl ? pending : filter, record, trackColumn, ctrl);
//     ...on Ctrl's release: appendFilterValues(filter, pending); pending = {};

// Half the width of the tempo range that a click on a BPM selects.
inline constexpr float clickedBpmReach = 5.0f;

// Whether a click at clickX hits the text of a cell spanning cellLeft..cellRight whose text is
// textWidth wide: right-justified text (justification bit 2) ends at the right edge, any other starts at
// the left edge; the span counts 5 pixels further left for right-justified text and 3 pixels further
// right for the others, both ends included.
bool clickHitsCellText(int clickX, int cellLeft, int cellRight, int textWidth, int justification);

// Toggles the record's value of trackColumn (a tracks column code) in target: a value not in its list
// is added; a present one is removed with Ctrl held, else the whole list is emptied. Columns that do
// not filter change nothing. True when the column filters.
bool toggleClickedValue(TrackFilter& target, const tl::TrackMd& record, int trackColumn, bool ctrlHeld);

// Appends the value lists of extra (texts, numbers, date buckets and BPM ranges) to filter; the
// availability rule, the required bits and the location of filter stay as they are.
void appendFilterValues(TrackFilter& filter, const TrackFilter& extra);
