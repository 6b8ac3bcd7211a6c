/*
 * Creates a kit, feeds it audio and reads its beat marks for the tests. Result codes are checked
 * with EXPECT_EQ, so a failing call is reported but the sequence goes on.
 */
#include "tests/analysis/KitDriver.h"

#include "analysis/beatkit/KitResult.h"

#include <gtest/gtest.h>

#include <algorithm>

KitPointer makeKit(int sampleRate, int channels)
{
    CaufTAKT_If* kit = nullptr;
    EXPECT_EQ(CaufTAKT_If::CreateInstance(&kit, sampleRate, channels), kitresult::ok);
    // The shared pointer releases the kit through destroyKit instead of delete.
    return KitPointer(kit, destroyKit);
}

void preAnalyse(CaufTAKT_If& kit, const std::vector<float>& audio, int blockSize)
{
    for (std::size_t at = 0; at < audio.size(); at += static_cast<std::size_t>(blockSize))
    {
        float* block = const_cast<float*>(audio.data()) + at;
        float* channels[] = {block, block};
        // The last block holds just what is left: 2500 samples go in as 1024, 1024 and 452.
        EXPECT_EQ(kit.PreAnalysis(channels, static_cast<int>(std::min<std::size_t>(blockSize, audio.size() - at))), kitresult::ok);
    }
}

KitPointer trackedKit(const std::vector<float>& audio, int sampleRate)
{
    KitPointer kit = makeKit(sampleRate);
    preAnalyse(*kit, audio);
    EXPECT_EQ(kit->FinishPreAnalysis(true), kitresult::ok);
    // The estimate is read after FinishPreAnalysis and set before Process, so tracking starts from
    // the tempo the pre-analysis found.
    EXPECT_EQ(kit->SetInitialBPMEstimate(kit->GetBPMEstimate()), kitresult::ok);
    EXPECT_EQ(kit->Process(0.0f, 0, false, false), kitresult::ok);
    return kit;
}

std::vector<CaufTAKT_If::Result> beatMarksOf(CaufTAKT_If& kit)
{
    std::vector<CaufTAKT_If::Result> marks(static_cast<std::size_t>(kit.GetNumBeatMarks()));
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(kit.GetBeatMark(&marks[i], static_cast<int>(i)), kitresult::ok);
    return marks;
}
