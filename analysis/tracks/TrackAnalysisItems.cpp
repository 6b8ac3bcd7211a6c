/*
 * Builds the analyses of one track in the caller's set. The set orders shared pointers by address,
 * so the order of insertion here does not decide the order in which they are visited.
 */
#include "analysis/tracks/TrackAnalysisItems.h"

#include "analysis/tracks/BpmAnalysis.h"
#include "analysis/tracks/PeakDataAnalysis.h"
#include "analysis/tracks/PeakLevelAnalysis.h"
#include "analysis/tracks/TrackLengthAnalysis.h"

namespace trackanalysis
{
void createTrackAnalysisItems(TrackAnalysisSet& set, std::int64_t trackId, const tl::TrackMd& /*record*/)
{
    set.insert(std::make_shared<PeakDataAnalysis>(trackId));
    set.insert(std::make_shared<TrackLengthAnalysis>());
    set.insert(std::make_shared<PeakLevelAnalysis>());
    set.insert(std::make_shared<BpmAnalysis>());
}
} // namespace trackanalysis
