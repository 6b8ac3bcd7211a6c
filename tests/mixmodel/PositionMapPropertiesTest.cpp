/*
 * Checks rules that a clip's position map must keep whichever tools it holds. Each clip is filled
 * with loops, ignored stretches and reversals drawn from a seeded generator, and the seed is
 * traced so that a failing clip can be built again. One test requires that requests are met in
 * full, one compares played chunks with single-position lookups, and one removes and deletes tools
 * around a living map. The checks compare the map with itself or with simple counts, so no
 * expected positions are written down.
 */
#include "tests/mixmodel/support/ClipTools.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace
{
using Tools = std::vector<std::unique_ptr<PositionToolProcess>>;

// Between one and six tools of random kinds and spans over the first 200000 samples.
Tools randomTools(std::mt19937& random)
{
    std::uniform_int_distribution<int> kind(0, 2), count(1, 6), start(0, 200'000), span(1, 6000), passes(1, 4),
        offset(-100, 100);
    Tools tools;
    // The count is drawn once, on entering the loop, and is at least one, so callers may take the
    // last tool without checking.
    for (int n = count(random); n > 0; --n)
    {
        const double from = start(random);
        switch (kind(random))
        {
        case 0:
        {
            auto loop = std::make_unique<LoopAudioProcess>();
            // Loop lengths run from 201 to 6200 samples, with one to four passes.
            placeLoop(*loop, from, 200 + span(random), passes(random));
            loop->setIterationOffsets(passes(random), 0.0, {float(offset(random)), float(offset(random))});
            tools.push_back(std::move(loop));
            break;
        }
        case 1:
        {
            auto ignore = std::make_unique<IgnoreAudioProcess>();
            placeIgnore(*ignore, from, from + span(random), start(random));
            tools.push_back(std::move(ignore));
            break;
        }
        default:
        {
            auto reverse = std::make_unique<ReversalAudioProcess>();
            placeSpan(*reverse, from, from + span(random));
            tools.push_back(std::move(reverse));
        }
        }
    }
    return tools;
}

// A clip whose map holds random tools; the map goes before its tools.
struct RandomClip
{
    // Members are initialised in the order they are declared, so the generator must stand above
    // the tools drawn from it, and the track above the map that takes its address.
    explicit RandomClip(unsigned seed) : random(seed), tools(randomTools(random))
    {
        for (const auto& tool : tools)
            map.addProcessor(tool.get());
    }

    std::mt19937 random;
    Tools tools;
    SilentTrack track{10'000'000};
    RelleAudioSource map{&track, false, 1.0};
};
} // namespace

TEST(PositionMapProperties, EveryRequestIsMetWithChunkCountsThatAreNeverNegative)
{
    std::array<play_chunk, 16> chunks{};
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        SCOPED_TRACE(seed);
        RandomClip clip(seed);
        std::uniform_real_distribution<double> speed(-2.0, 2.0), position(0.0, 250'000.0);
        std::uniform_int_distribution<unsigned> wanted(0, 5000);
        for (int request = 0; request < 200; ++request)
        {
            double at = position(clip.random);
            unsigned left = wanted(clip.random);
            // Covers both directions and speeds close to zero.
            const double rate = speed(clip.random);
            // A call returns at most 16 chunks, so one request can take several calls, with
            // position and remainder carried over. The limit of 1000 turns a map that makes no
            // progress into a failed check instead of an endless loop.
            for (int call = 0; left > 0 && call < 1000; ++call)
            {
                const unsigned before = left;
                bool crossed = false;
                play_chunk nextJump;
                const int count = clip.map.getPlayChunks(chunks.data(), 16, &at, rate, 1.0, &left, &crossed, &nextJump);
                ASSERT_GE(count, 0);
                ASSERT_LE(count, 16);
                unsigned played = 0;
                for (int i = 0; i < count; ++i)
                    played += chunks[static_cast<std::size_t>(i)].count;
                // The samples in the chunks must account exactly for the drop in the remainder, so
                // none is lost or counted twice.
                ASSERT_EQ(played, before - left);
            }
            ASSERT_EQ(left, 0u);
        }
    }
}

TEST(PositionMapProperties, AtSpeedOneEverySamplePlaysWhatTheMapGivesForItsPosition)
{
    std::array<play_chunk, 16> chunks{};
    for (unsigned seed = 100; seed < 130; ++seed)
    {
        SCOPED_TRACE(seed);
        RandomClip clip(seed);
        double at = 0.0;
        // 4000 blocks of 64 reach output 256000, past the last point at which a tool can start.
        for (int block = 0; block < 4000; ++block)
        {
            const double blockStart = at;
            unsigned left = 64;
            bool crossed = false;
            const int count = clip.map.getPlayChunks(chunks.data(), 16, &at, 1.0, 1.0, &left, &crossed, nullptr);
            int output = static_cast<int>(blockStart);
            for (int i = 0; i < count; ++i)
            {
                const play_chunk& chunk = chunks[static_cast<std::size_t>(i)];
                // Output advances for ignored chunks too, since they take up time; only the
                // comparison is skipped, as they have no source position to match.
                for (unsigned k = 0; k < chunk.count; ++k, ++output)
                    if (!chunk.ignored)
                        ASSERT_EQ(clip.map.mapPosition(output, nullptr).sourcePosition,
                                  static_cast<int>(chunk.sourcePosition + chunk.rate * k))
                            << "output " << output;
            }
            ASSERT_EQ(output, static_cast<int>(at));
        }
    }
}

TEST(PositionMapProperties, ToolsLeavingTheMapOrDyingInItAreNeverReachedAgain)
{
    for (unsigned seed = 200; seed < 230; ++seed)
    {
        SCOPED_TRACE(seed);
        // Held by pointer so that the clip can be destroyed at a chosen point, after its tools
        // have been disturbed.
        auto clip = std::make_unique<RandomClip>(seed);
        auto removed = std::move(clip->tools.back());
        clip->tools.pop_back();
        clip->map.removeProcessor(removed.get());
        // The tool moves after it has left the map, which must neither follow it nor list segments
        // for it.
        removed->setStart(removed->getVisibleStart() + 10, false, false, true);
        EXPECT_TRUE(clip->map.getSegmentsOf(removed.get()).empty());
        removed.reset();

        // A tool deleted while its map still lists it; the others then change and rebuild the map.
        if (!clip->tools.empty())
        {
            // Deletes the tool but leaves its slot in the vector as null, hence the check in the
            // loop below.
            clip->tools.front().reset();
            for (const auto& tool : clip->tools)
                if (tool != nullptr)
                    tool->setStart(tool->getVisibleStart() + 5, false, false, true);
        }
        EXPECT_GE(clip->map.getOutputLength(), 0);
        clip.reset();
    }
}
