#pragma once

#include "musicdb/query/ConnectedDiscIds.h"
#include "musicdb/query/TrackQuery.h"

// The SELECT over tracks for a query: joined with mixtracks or casetracks when it is restricted to
// mixes or cases, sorted with the collation icuCollationTable. The mounted volumes are asked for
// only when sorting by track_flags, which puts tracks that can be played first.
juce::String buildTrackQuery(const TrackQuery& query, const IConnectedDiscIds& volumes);

// The text after " GROUP BY " for a grouping kind 1 to 12; empty for any other kind.
juce::String groupingText(int kind);
