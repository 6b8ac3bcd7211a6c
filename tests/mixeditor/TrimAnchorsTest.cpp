// The tempo anchor pair of a clip trimmed at its start, on a clip's real tempo curve: inserted,
// adopted, released by an edit near it, merged and removed again.
#include "mixeditor/blocks/TrimAnchors.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/envelopes/Envelope.h"

#include <gtest/gtest.h>

#include <string>

namespace trim_anchors
{
// Checks how TrimAnchors puts a pair of tempo points at the start of a trimmed clip and gives it
// up again. Each test builds a TrimmedClip, hands its clip to prepare and reads the curve back as
// a list of Point. The prepare call has to come first, because release and remove act on the pair
// whose index the anchors object keeps from it. A held pair is deleted by remove, while a released
// one is merged into a single point.
struct Point
{
    double position;
    double value;
    int tag;
};

// A clip of 100000 frames whose tempo curve holds the entries, trimmed at its start by leftOffset.
class TrimmedClip
{
public:
    TrimmedClip(const AudioClip::SpeedMap& speeds, double leftOffset)
    {
        clip.setSpeedMap(speeds);
        clip.setLength(100000);
        clip.setLeftOffset(leftOffset);
    }

    // Joins two views of the same curve: position and value come from the envelope, the tag from
    // the clip's speed map. This relies on both holding their points in the same order, entry i
    // for point i.
    std::vector<Point> points()
    {
        std::vector<Point> list;
        Envelope& tempo = *clip.getEnvelope(0);
        for (int i = 0; i < tempo.getNumPoints(); ++i)
        {
            Point point{0.0, 0.0, clip.getSourceSpeedMap()[static_cast<std::size_t>(i)].tag};
            tempo.getPoint(i, point.position, point.value);
            list.push_back(point);
        }
        return list;
    }

    AudioClip clip;
};

TEST(TrimAnchors, AClipTrimmedAtItsStartGetsOnePairOfEqualPointsTaggedTwoAndThree)
{
    struct Case
    {
        std::string name;
        AudioClip::SpeedMap speeds;
        double leftOffset;
        bool changed;
        int anchorIndex;
        std::vector<double> positions;
    };
    const Case cases[] = {
        {"no trim: no pair", {{0, 1.0f, 1}, {50000, 1.0f, 1}}, 0.0, false, -1, {0, 50000}},
        {"a trim of 1000 frames: points at 999 and 1000", {{0, 1.0f, 1}, {50000, 1.0f, 1}}, 1000.0, true, 1,
         {0, 999, 1000, 50000}},
        {"a pair already at the trim is adopted, not doubled", {{0, 1.0f, 1}, {999, 1.0f, 1}, {1000, 1.0f, 1}},
         1000.0, false, 1, {0, 999, 1000}},
        {"a pair two frames off the trim is not", {{0, 1.0f, 1}, {997, 1.0f, 1}, {998, 1.0f, 1}}, 1000.0, true, 3,
         {0, 997, 998, 999, 1000}},
    };
    for (const Case& c : cases)
    {
        TrimmedClip trimmed(c.speeds, c.leftOffset);
        TrimAnchors anchors;
        EXPECT_EQ(anchors.prepare(trimmed.clip), c.changed) << c.name;
        EXPECT_EQ(anchors.getTrimAnchorIndex(), c.anchorIndex) << c.name;
        const std::vector<Point> points = trimmed.points();
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(points.size(), c.positions.size()) << c.name;
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i].position, c.positions[i]) << c.name << ", point " << i;
        // Without a pair the index is -1, which the cast to size_t would turn into a huge
        // subscript.
        if (c.anchorIndex < 0)
            continue;
        const Point& first = points[static_cast<std::size_t>(c.anchorIndex)];
        const Point& second = points[static_cast<std::size_t>(c.anchorIndex) + 1];
        EXPECT_EQ(first.tag, TrimAnchors::firstAnchorTag) << c.name;
        EXPECT_EQ(second.tag, TrimAnchors::secondAnchorTag) << c.name;
        EXPECT_NEAR(first.value, second.value, TrimAnchors::valueTolerance) << c.name;
    }
}

// The pair sits at indices 1 and 2 of {0, 999, 1000, 50000}. An edit at index 3, two above its
// first point, is near enough to release it, and the index moves from the trim anchor to the
// released anchor.
TEST(TrimAnchors, AnEditNearThePairReleasesItAndItsEndMergesPointsThatStillCoincide)
{
    TrimmedClip trimmed({{0, 1.0f, 1}, {50000, 1.0f, 1}}, 1000.0);
    TrimAnchors anchors;
    anchors.prepare(trimmed.clip);
    anchors.release(4); // three above the pair's first point: too far
    EXPECT_EQ(anchors.getTrimAnchorIndex(), 1);
    anchors.release(3);
    EXPECT_EQ(anchors.getTrimAnchorIndex(), -1);
    EXPECT_EQ(anchors.getReleasedAnchorIndex(), 1);

    EXPECT_TRUE(anchors.remove(trimmed.clip)) << "the released pair still coincides";
    // Four points become three: 999 and 1000 collapse into one point at 1000, which carries the
    // ordinary tag 1 again.
    const std::vector<Point> merged = trimmed.points();
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[1].position, 1000.0);
    EXPECT_EQ(merged[1].tag, 1);
    EXPECT_EQ(anchors.getReleasedAnchorIndex(), -1);
}

TEST(TrimAnchors, RemovingTheHeldPairLeavesTheCurveAsBefore)
{
    TrimmedClip trimmed({{0, 1.0f, 1}, {50000, 1.0f, 1}}, 1000.0);
    TrimAnchors anchors;
    anchors.prepare(trimmed.clip);
    // Unlike a released pair, a held one goes completely, so four points drop to the original two.
    EXPECT_TRUE(anchors.remove(trimmed.clip));
    const std::vector<Point> points = trimmed.points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].position, 50000.0);
    EXPECT_EQ(anchors.getTrimAnchorIndex(), -1);
    EXPECT_FALSE(anchors.remove(trimmed.clip)) << "nothing held any more";
}
} // namespace trim_anchors
