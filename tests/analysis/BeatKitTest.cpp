#include "analysis/beatkit/CaufTAKT.h"
#include "analysis/beatkit/KitResult.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/analysis/KitDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int rate = generated::sampleRate;

std::int64_t distanceToNearest(std::int64_t position, const std::vector<std::int64_t>& clicks)
{
    std::int64_t best = INT64_MAX;
    for (const std::int64_t click : clicks)
        best = std::min(best, std::abs(click - position));
    return best;
}
} // namespace

TEST(BeatKit, ClicksAtOneTwentyGiveTheTempoAndBeatsOnTheClicks)
{
    std::vector<float> audio = generated::silence(60.0);
    const std::vector<std::int64_t> clicks = generated::addClickTrain(audio, 120.0, 0.5, 0.9f);
    const KitPointer kit = trackedKit(audio, rate);
    EXPECT_NEAR(kit->GetBPM(), 120.0f, 120.0f * 0.04f);

    const int downBeat = kit->GetFirstDownBeatEstimate(4);
    ASSERT_GE(downBeat, 0);
    const std::vector<CaufTAKT_If::Result> marks = beatMarksOf(*kit);
    int beats = 0, onClicks = 0;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (static_cast<int>(i) % 2 == downBeat % 2)
        {
            ++beats;
            onClicks += distanceToNearest(marks[i].position, clicks) <= rate * 70 / 1000 ? 1 : 0;
        }
    ASSERT_GT(beats, 100);
    EXPECT_GE(onClicks, beats * 95 / 100) << onClicks << " of " << beats;
}
