#pragma once

#include "analysis/tracks/ITrackAnalysis.h"

#include <string>

// Drives one track analysis the way the analyser does.
namespace analysisfeed
{
struct Outcome
{
    bool alreadyDone = false;
    tl::TrackMd record;
    TrackAnalysedData result;
    std::uint64_t columnMask = 0;
};

// The file decoded through the host, 1024 samples at a time, then the decoder's stream format;
// the record's location is set to the file.
Outcome analyse(trackanalysis::ITrackAnalysis& analysis, const std::string& path, tl::TrackMd record = {});
} // namespace analysisfeed
