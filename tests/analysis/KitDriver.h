#pragma once

#include "analysis/beatkit/CaufTAKT_If.h"

#include <memory>
#include <vector>

// Drives a kit the way the tempo analysis does: pre-analysis in blocks of 1024 (stereo, both
// channels the given audio), FinishPreAnalysis(true), the estimate as the initial tempo, and
// Process(0, 0, false, false).
using KitPointer = std::shared_ptr<CaufTAKT_If>;

KitPointer makeKit(int sampleRate, int channels = 2);
void preAnalyse(CaufTAKT_If& kit, const std::vector<float>& audio, int blockSize = 1024);
KitPointer trackedKit(const std::vector<float>& audio, int sampleRate);
std::vector<CaufTAKT_If::Result> beatMarksOf(CaufTAKT_If& kit);
