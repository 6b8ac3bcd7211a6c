/*
 * Checks the repair that keeps skips from reaching into loops. Each case builds a clip with one
 * loop and one skip, runs the repair on the whole clip, and reads back the skips the clip still
 * holds.
 */
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/tools/SkipLoopRepair.h"
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// keptStart and keptEnd count only when kept is true; removed skips carry zeros there.
struct SkipCase
{
    const char* name;
    double start, end;
    bool kept;
    double keptStart, keptEnd;
};

// The clip's skips, as (start, end) in container order.
std::vector<std::pair<double, double>> skipsOf(AudioClip& clip)
{
    std::vector<std::pair<double, double>> spans;
    for (int i = 0; i < clip.getProcessCount(); ++i)
    {
        vexolin::audioengine::AudioProcess* process = nullptr;
        clip.getProcess(i, &process);
        // The cast yields null for loops and other tools, so just the skips are collected.
        if (auto* skip = dynamic_cast<IgnoreAudioProcess*>(process))
            spans.emplace_back(skip->getStart(), skip->getEnd());
    }
    return spans;
}

TEST(SkipLoopRepair, SkipsReachingIntoALoopAreRemovedOrTrimmedClearOfIt)
{
    // One loop over 1000..2000, one skip per case.
    const SkipCase cases[] = {
        {"inside the loop", 1200, 1500, false, 0, 0},
        {"covering the loop", 500, 2500, false, 0, 0},
        {"starting inside (moved whole)", 1500, 2600, true, 2000, 3100},
        {"ending inside", 400, 1300, true, 400, 1000},
        {"apart from the loop", 3000, 3500, true, 3000, 3500},
        {"only touching the loop", 2000, 2400, true, 2000, 2400},
    };
    for (const auto& c : cases)
    {
        AudioClip clip;
        auto* loop = new LoopAudioProcess;
        placeLoop(*loop, 1000, 1000, 1);
        clip.addProcess(loop);
        auto* skip = new IgnoreAudioProcess;
        placeIgnore(*skip, c.start, c.end, 0);
        clip.addProcess(skip);

        fixIgnoresOverlappingLoops(clip);

        // Read back from the clip and not through the skip pointer, because the repair can take
        // that tool out of the clip.
        const auto skips = skipsOf(clip);
        if (!c.kept)
        {
            EXPECT_TRUE(skips.empty()) << c.name;
            continue;
        }
        // A skip that starts inside the loop keeps its length: 1500 to 2600 is 1100 long and moves
        // to 2000 to 3100. One that ends inside is cut at the loop start instead.
        ASSERT_EQ(skips.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(skips[0].first, c.keptStart) << c.name;
        EXPECT_DOUBLE_EQ(skips[0].second, c.keptEnd) << c.name;
    }
}
} // namespace
