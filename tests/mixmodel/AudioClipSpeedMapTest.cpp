/*
 * Checks the conversions between timeline and source positions, first on bare maps, then through a
 * clip that adds its start and hands copies to the render. Speed runs in a straight line over the
 * timeline between two points and holds after the last, so the source position is the area under
 * the speed curve. New maps are only staged by the setters; the render sees them after
 * takeStagedMaps.
 */
#include "tests/mixmodel/support/ClipForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <thread>

namespace
{
using Map = AudioClip::SpeedMap;

// The speed climbs from 1 to 2 over 1000 timeline samples, which cover 1000 * 1.5 = 1500 source
// samples.
const Map rising{{0, 1.0f, 1}, {1000, 2.0f, 1}};

double toSource(double t, const Map& map, double* speed)
{
    // A new cursor for each call keeps earlier lookups out of the result, so this can serve as the
    // reference for a cursor that is reused. The cursor points at the map, which must outlive it.
    AudioClip::speed_map_cursor cursor{&map};
    return AudioClip::timelineToSource(t, map, speed, cursor);
}
} // namespace

TEST(AudioClipSpeedMap, RampMapsTimelineToSourceAndBack)
{
    double speed = 1.0;
    // At 500 the speed has reached 1.5, so the average so far is 1.25 and 500 * 1.25 is 625.
    EXPECT_DOUBLE_EQ(toSource(500, rising, &speed), 625.0);
    EXPECT_DOUBLE_EQ(speed, 1.5);
    EXPECT_DOUBLE_EQ(AudioClip::sourceToTimeline(625, rising, nullptr), 500.0);
    speed = 1.0;
    // Past the last point the speed stays 2: 1500 for the ramp plus 100 * 2.
    EXPECT_DOUBLE_EQ(toSource(1100, rising, &speed), 1700.0);
    EXPECT_DOUBLE_EQ(speed, 2.0);
    EXPECT_DOUBLE_EQ(AudioClip::sourceToTimeline(1700, rising, nullptr), 1100.0);
}

TEST(AudioClipSpeedMap, EmptyAndUnitMaps)
{
    double speed = 0.75;
    // An empty map passes the timeline position through and leaves the speed alone, but the way
    // back gives 0. A caller that needs the position back must handle the empty map itself.
    EXPECT_EQ(toSource(1234.5, {}, &speed), 1234.5);
    EXPECT_EQ(speed, 0.75);
    EXPECT_EQ(AudioClip::sourceToTimeline(1234.5, {}, nullptr), 0.0);

    const Map unit{{0, 1.0f, 1}};
    for (const double x : {0.0, 1.0, 777.25, 1e6})
    {
        EXPECT_DOUBLE_EQ(toSource(x, unit, nullptr), x);
        EXPECT_DOUBLE_EQ(AudioClip::sourceToTimeline(x, unit, nullptr), x);
    }
}

TEST(AudioClipSpeedMap, CursorWalksBackAndForthToTheSameAnswers)
{
    const Map map{{0, 1.0f, 1}, {1000, 2.0f, 1}, {3000, 0.5f, 1}, {5000, 1.25f, 1}};
    AudioClip::speed_map_cursor cursor{&map};
    // One cursor serves all the lookups, with jumps in both directions and one past the last point
    // at 5000.
    for (const double t : {4500.0, 200.0, 3100.0, 999.0, 6000.0, 0.0, 2500.0})
        EXPECT_DOUBLE_EQ(AudioClip::timelineToSource(t, map, nullptr, cursor), toSource(t, map, nullptr)) << t;
}

TEST(AudioClipSpeedMap, SourceToTimelineUndoesTimelineToSourceOnRandomMaps)
{
    // The fixed seed gives the same maps on each run, so a failing round can be repeated.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<float> speeds(0.05f, 2.0f);
    std::uniform_int_distribution<int> gaps(1, 5000);
    for (int round = 0; round < 200; ++round)
    {
        Map map{{0, speeds(random), 1}};
        const int points = 1 + round % 8;
        // Gaps of at least 1 and speeds of at least 0.05 make the source position rise all the
        // time, without which there would be no single way back.
        for (int i = 1; i < points; ++i)
            map.push_back({map.back().position + gaps(random), speeds(random), 1});
        // Reaches 10000 past the last point so that the part with the held speed is tested too.
        std::uniform_real_distribution<double> positions(0.0, map.back().position + 10000.0);
        AudioClip::speed_map_cursor cursor{&map};
        std::vector<double> ts(20);
        for (double& t : ts)
            t = positions(random);
        // One cursor is kept for the whole round, and sorting makes it walk forward only.
        std::sort(ts.begin(), ts.end());
        for (const double t : ts)
        {
            const double s = toSource(t, map, nullptr);
            EXPECT_NEAR(AudioClip::sourceToTimeline(s, map, nullptr), t, 1e-6) << "round " << round;
            EXPECT_NEAR(AudioClip::sourceToTimeline(s, map, &cursor), t, 1e-6) << "round " << round;
        }
    }
}

class AudioClipMaps : public ::testing::Test
{
protected:
    AudioClipMaps() { makeTestThreadTheMessageThread(); }

    AudioClip clip;
};

TEST_F(AudioClipMaps, TimelineMapIsRebuiltFromTheSourceMap)
{
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 3}});
    // The map was set in source positions. 1500 source samples at an average speed of 1.5 take
    // 1000 timeline samples, so the second point moves there; speeds and tags stay.
    EXPECT_EQ(clip.getTimelineSpeedMap(), (Map{{0, 1.0f, 1}, {1000, 2.0f, 3}}));
    clip.setSpeedEntryTag(1, 2);
    EXPECT_EQ(clip.getTimelineSpeedMap()[1].tag, 2);
    EXPECT_EQ(clip.getSourceSpeedMap()[1].tag, 2);
}

TEST_F(AudioClipMaps, CommitSetsTheLengthFromTheStoredLengthThroughTheMap)
{
    clip.setStoredLength(44100.0);
    clip.setSpeedMap({{0, 2.0f, 1}});
    // Played at double speed, 44100 stored samples last 22050 on the timeline.
    EXPECT_EQ(clip.getLength(), 22050.0);
    EXPECT_EQ(clip.getVolumeAutomation()->getLength(), 22050.0);
}

TEST_F(AudioClipMaps, PositionsOfTheEventAreSourcePositions)
{
    clip.setStart(10000.0, false, false, true);
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}});
    // The start is taken off first: 10500 is 500 into the clip, which the ramp turns into 625.
    EXPECT_DOUBLE_EQ(clip.toEventPosition(10500.0), 625.0);
    EXPECT_DOUBLE_EQ(clip.toTimelinePosition(625.0), 10500.0);
    AudioClip::speed_map_cursor cursor = clip.getSpeedMapCursor();
    EXPECT_DOUBLE_EQ(clip.sourceToGlobal(625.0, cursor), 10500.0);
    EXPECT_DOUBLE_EQ(clip.sourceToGlobal(1700.0, cursor), 11100.0);
}

TEST_F(AudioClipMaps, RenderKeepsItsPreviousCopiesWhileTheMapsLockIsHeld)
{
    clip.setSpeedMap({{0, 1.0f, 1}});
    clip.setKeyEnvelope({{0, 100.0f, 1}});
    // Gives the render a first copy, which it can fall back on while the lock is held.
    clip.takeStagedMaps();
    {
        const std::lock_guard held(clip.getMapsLock());
        clip.setSpeedMap({{0, 1.5f, 1}});
        clip.setKeyEnvelope({{0, 200.0f, 1}});
        // The take runs on its own thread because this one holds the lock. That join returns at
        // all shows that the render does not wait for the lock.
        std::thread render([this] { clip.takeStagedMaps(); });
        render.join();
        EXPECT_EQ(pointsOf(clip.getRenderSpeedMap()), (std::vector<std::pair<int, float>>{{0, 1.0f}}));
    }
    float cents = 0.0f;
    ASSERT_TRUE(clip.keyAt(0.0, &cents));
    EXPECT_EQ(cents, 100.0f);
    // The skipped change is not lost: it stays staged, and the next take with the lock free picks
    // it up.
    clip.takeStagedMaps();
    EXPECT_EQ(pointsOf(clip.getRenderSpeedMap()), (std::vector<std::pair<int, float>>{{0, 1.5f}}));
    ASSERT_TRUE(clip.keyAt(0.0, &cents));
    EXPECT_EQ(cents, 200.0f);
}

TEST_F(AudioClipMaps, KeyAtInterpolatesOwnKeyPoints)
{
    clip.setKeyEnvelope({{0, 0.0f, 1}, {1000, 600.0f, 1}, {2000, -300.0f, 1}});
    clip.takeStagedMaps();
    const struct
    {
        double position;
        // 1500 lies halfway between 600 and -300, so it gives 150; after the last point its value
        // holds. The final case goes back to 250 to show that lookups need not rise.
        float cents;
    } cases[] = {{0, 0.0f}, {500, 300.0f}, {1500, 150.0f}, {2500, -300.0f}, {250, 150.0f}};
    for (const auto& c : cases)
    {
        float cents = 99.0f;
        ASSERT_TRUE(clip.keyAt(c.position, &cents)) << c.position;
        EXPECT_FLOAT_EQ(cents, c.cents) << c.position;
    }
    AudioClip empty;
    float untouched = 5.0f;
    // Without key points the call returns false and does not touch the output, so the caller's
    // value stays.
    EXPECT_FALSE(empty.keyAt(100.0, &untouched));
    EXPECT_EQ(untouched, 5.0f);
}

TEST_F(AudioClipMaps, KeyCurveDerivedFromTheSpeedMapLeavesThePitchToTheResampling)
{
    // An old document: its key points are derived from the speed map when it loads.
    AudioClip original;
    original.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}, {4500, 0.5f, 1}, {6000, 1.0f, 1}});
    std::string xml = narrowXmlOf(original);
    // Removing the key points and lowering the version to 1 makes the document look old, so that
    // loading has to derive the points.
    xml = std::regex_replace(xml, std::regex("<KeyEnvelope>[^<]*</KeyEnvelope>"), "");
    xml = std::regex_replace(xml, std::regex("(<audioClip [^>]*version=)\"2\""), "$1\"1\"");
    readNarrowXml(clip, xml);
    clip.commitSpeedMap();
    clip.commitKeyEnvelope();
    clip.takeStagedMaps();
    // One key point is derived for each point of the speed map.
    ASSERT_EQ(clip.getKeyPoints().size(), 4u);

    const Map& timeline = clip.getRenderSpeedMap();
    for (std::size_t i = 0; i < timeline.size(); ++i)
    {
        // The render walks the speed map to the segment's start, then asks for the key there.
        double speed = 1.0;
        // Key points lie at source positions, so the start of the segment is converted before the
        // key is asked for.
        const double source = AudioClip::timelineToSource(timeline[i].position, timeline, &speed, clip.getRenderSpeedCursor());
        float cents = 0.0f;
        // False although key points exist: the derived key matches the pitch that the speed itself
        // brings, so no extra shift is left to apply.
        EXPECT_FALSE(clip.keyAt(source, &cents)) << "segment " << i;
    }
}
