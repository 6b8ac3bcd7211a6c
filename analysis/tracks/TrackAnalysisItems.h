#pragma once

#include "analysis/tracks/ITrackAnalysis.h"

namespace trackanalysis
{
// Adds the analyses of one track to the set. Only the peak-data analysis learns the track's id (its
// peak cache key); no analysis keeps the record.
void createTrackAnalysisItems(TrackAnalysisSet& set, std::int64_t trackId, const tl::TrackMd& record);
} // namespace trackanalysis
