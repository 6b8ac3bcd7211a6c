#pragma once

#include "exchange/sync/DestinationTracks.h"

#include <vector>

// Before mixes or cases go from the device to the computer: the device tracks they use that the
// computer lacks (no computer track with the same global id, or no device row at all) are located by
// the user among the computer's files and imported (OneTrackImporter); located maps each device track
// id to its new computer track (-1 when the import made none). Asks once whether to locate them
// (OK/Cancel), then one chooser per missing track with a device row. False when the user cancelled
// either; true at once when nothing is missing. Message thread.
bool resolveMissingComputerTracks(const std::vector<juce::int64>& deviceTrackIds, LocatedTrackIds& located);
