/*
 * Edits and reads the tempo and key curves of a clip and checks what the edits leave in its speed
 * map and key points. The curves speak in timeline positions and normalised values, while the clip
 * keeps source positions with a speed or cents, so each access converts between the two. An edit
 * may be limited or refused, and movePoint then writes back the position and value that hold.
 * Whether the key follows the tempo depends on timeStretchEnabled, a flag shared by all tests.
 */
#include "mixmodel/clip/KeyEnvelopeImpl.h"
#include "mixmodel/clip/TempoEnvelopeImpl.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "tests/mixmodel/support/ClipForms.h"

#include <gtest/gtest.h>

namespace
{
using Map = AudioClip::SpeedMap;

// Counts the clip's change messages.
struct ChangeCounter : juce::ChangeListener
{
    // No message loop runs here, so the calls counted are those made during the edit itself.
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};
} // namespace

class ClipEnvelopes : public ::testing::Test
{
protected:
    ClipEnvelopes()
    {
        makeTestThreadTheMessageThread();
        clip.setSpeedMap({{0, 1.0f, 1}, {1000, 1.0f, 1}, {2000, 1.0f, 1}});
        clip.setKeyEnvelope({{0, 0.0f, 1}});
        // Listens after the maps are set, so the setup is not counted.
        clip.addChangeListener(&counter);
    }
    ~ClipEnvelopes() override
    {
        // counter is declared after clip and therefore destroyed first, so it must leave the
        // clip's listeners here. The flag outlives the fixture, and one test turns it off.
        clip.removeChangeListener(&counter);
        timeStretchEnabled = true;
    }

    Envelope& tempo() { return *clip.getEnvelope(0); }
    Envelope& key() { return *clip.getEnvelope(1); }

    AudioClip clip;
    ChangeCounter counter;
};

TEST_F(ClipEnvelopes, ClipOffersTempoKeyAndVolumeCurves)
{
    juce::String name;
    EXPECT_EQ(tempo().getName(name), "Pitch");
    EXPECT_EQ(key().getName(name), "Key");
    ASSERT_NE(clip.getEnvelope(2), nullptr);
    EXPECT_EQ(clip.getEnvelope(3), nullptr);
    EXPECT_EQ(clip.getEnvelope(-1), nullptr);
}

TEST_F(ClipEnvelopes, ValueTextsShowPercentTempoAndCents)
{
    juce::String text;
    // The top of the tempo curve is speed 2: 100 percent faster, and 2 * 120 = 240 as a tempo. The
    // key curve has 1300 cents at its top and 0 in the middle.
    EXPECT_EQ(tempo().getValueText(text, 1.0), "100.0 % (240.0)");
    EXPECT_EQ(key().getValueText(text, 1.0), "1300 cents");
    EXPECT_EQ(key().getValueText(text, 0.5), "0 cents");
    EXPECT_EQ(tempo().getValueTextAt(text, 500.0), "0.0 % (120.0)");
    EXPECT_EQ(key().getValueTextAt(text, 500.0), "0 cents");
}

TEST_F(ClipEnvelopes, TempoPointAtTheBottomStoresTheLowestSpeed)
{
    const int index = tempo().addPoint(1500.0, 0.0);
    EXPECT_EQ(index, 2);
    // The bottom of the curve does not stop the clip: the speed ends at 0.05, in the source map
    // and the timeline map alike. The whole edit sends one change message.
    EXPECT_EQ(clip.getSourceSpeedMap()[2].speed, 0.05f);
    EXPECT_EQ(clip.getTimelineSpeedMap()[2].speed, 0.05f);
    EXPECT_EQ(counter.changes, 1);
}

TEST_F(ClipEnvelopes, TempoPointAddedWhereOneExistsGoesSecond)
{
    // The new point goes behind the one already at 1000, so the speed jumps from 1.0 to 1.5 there.
    const int index = tempo().addPoint(1000.0, TempoEnvelopeImpl::normalisedOf(1.5));
    EXPECT_EQ(index, 2);
    ASSERT_EQ(clip.getSourceSpeedMap().size(), 4u);
    EXPECT_EQ(clip.getSourceSpeedMap()[1].position, 1000);
    EXPECT_EQ(clip.getSourceSpeedMap()[1].speed, 1.0f);
    EXPECT_EQ(clip.getSourceSpeedMap()[2].position, 1000);
    EXPECT_FLOAT_EQ(clip.getSourceSpeedMap()[2].speed, 1.5f);
}

TEST_F(ClipEnvelopes, KeyPointDragStopsAtOneSemitoneUnlessTransposing)
{
    for (const bool transpose : {false, true})
    {
        clip.setKeyEnvelope({{0, 0.0f, 1}});
        clip.setTransposeMode(transpose);
        const int edited[] = {0};
        // Announces the drag before the first move, while the point is at 0 cents. The move then
        // asks for 1300 cents and gets 100, or the full 1300 when transposing.
        key().pointsEdited(edited, 1);
        double position = 0.0;
        double value = 1.0;
        EXPECT_TRUE(key().movePoint(0, position, value));
        const float expected = transpose ? 1300.0f : 100.0f;
        EXPECT_EQ(clip.getKeyPoints()[0].speed, expected) << transpose;
        EXPECT_DOUBLE_EQ(value, KeyEnvelopeImpl::normalisedOf(expected));
    }
}

TEST_F(ClipEnvelopes, RemovingTheFirstTempoPointResetsItsSpeedAndKeepsIt)
{
    double position = 0.0;
    double value = TempoEnvelopeImpl::normalisedOf(1.6);
    ASSERT_TRUE(tempo().movePoint(0, position, value));
    EXPECT_FLOAT_EQ(clip.getSourceSpeedMap()[0].speed, 1.6f);
    // Returns true although the point stays: its speed goes back to 1.0, and the map keeps its
    // point at 0. Point 1 below is really taken out.
    EXPECT_TRUE(tempo().removePoint(0));
    EXPECT_EQ(clip.getSourceSpeedMap().size(), 3u);
    EXPECT_EQ(clip.getSourceSpeedMap()[0].speed, 1.0f);

    EXPECT_TRUE(tempo().removePoint(1));
    EXPECT_EQ(pointsOf(clip.getSourceSpeedMap()), (std::vector<std::pair<int, float>>{{0, 1.0f}, {2000, 1.0f}}));
    EXPECT_FALSE(tempo().removePoint(5));
}

TEST_F(ClipEnvelopes, BeforeTheFirstPointTheCurvesGiveTheirDefaults)
{
    // Speed 1 sits slightly below the middle of the tempo curve, while 0 cents is exactly in the
    // middle of the key curve.
    EXPECT_NEAR(tempo().getValueAt(-50.0), 0.4998, 1e-4);
    EXPECT_DOUBLE_EQ(tempo().getValueAt(-50.0), TempoEnvelopeImpl::normalisedOf(1.0));
    EXPECT_DOUBLE_EQ(key().getValueAt(-50.0), 0.5);
    EXPECT_EQ(tempo().findPointBefore(-50.0), -1);
    EXPECT_EQ(key().findPointBefore(-50.0), -1);
}

TEST_F(ClipEnvelopes, LookUpInterpolatesBetweenPoints)
{
    // The speed ramp averages 1.5, so source 1500 is reached at timeline 1000. At timeline 400 the
    // speed is 1 + 400 / 1000 = 1.4 and the average so far 1.2, which gives source 400 * 1.2 = 480
    // and a key of 600 * 480 / 1500 = 192 cents.
    clip.setSpeedMap({{0, 1.0f, 1}, {1500, 2.0f, 1}});
    clip.setKeyEnvelope({{0, 0.0f, 1}, {1500, 600.0f, 1}});
    EXPECT_EQ(tempo().findPointBefore(0.0), 0);
    EXPECT_EQ(tempo().findPointBefore(400.0), 0);
    EXPECT_EQ(tempo().findPointBefore(5000.0), 1);
    EXPECT_NEAR(TempoEnvelopeImpl::speedOf(tempo().getValueAt(400.0)), 1.4, 1e-12);
    EXPECT_NEAR(TempoEnvelopeImpl::speedOf(tempo().getValueAt(5000.0)), 2.0, 1e-12);
    // Key points are at source positions: timeline 400 plays source 480.
    EXPECT_NEAR(KeyEnvelopeImpl::centsOf(key().getValueAt(400.0)), 192.0, 1e-3);
    double position = 0.0;
    double value = 0.0;
    // The key point is stored at source 1500, but the curve reports it at timeline 1000.
    key().getPoint(1, position, value);
    EXPECT_DOUBLE_EQ(position, 1000.0);
    EXPECT_DOUBLE_EQ(value, KeyEnvelopeImpl::normalisedOf(600.0));
}

TEST_F(ClipEnvelopes, KeyFollowingTheTempoRisesAnOctaveWithSpeedTwo)
{
    timeStretchEnabled = false;
    EXPECT_FALSE(key().isEnabled());
    const int edited[] = {1};
    tempo().pointsEdited(edited, 1);
    double position = 1000.0;
    double value = 1.0;
    ASSERT_TRUE(tempo().movePoint(1, position, value));
    EXPECT_EQ(clip.getSourceSpeedMap()[1].speed, 2.0f);
    const Map& keys = clip.getKeyPoints();
    const auto atPoint = std::find_if(keys.begin(), keys.end(), [](const auto& k) { return k.position == 1000; });
    ASSERT_NE(atPoint, keys.end());
    // The key follows as 1200 * log2(speed), so speed 2 gives 1200 cents. The first point keeps
    // speed 1 and therefore 0 cents.
    EXPECT_FLOAT_EQ(atPoint->speed, 1200.0f);
    EXPECT_EQ(clip.getKeyPoints().front().position, 0);
    EXPECT_EQ(clip.getKeyPoints().front().speed, 0.0f);

    // Removing the tempo point takes the key point at the same position with it.
    EXPECT_TRUE(tempo().removePoint(1));
    for (const auto& k : clip.getKeyPoints())
        EXPECT_NE(k.position, 1000);
}

TEST_F(ClipEnvelopes, KeyEditedOnItsOwnIgnoresTempoEdits)
{
    EXPECT_TRUE(key().isEnabled());
    const int edited[] = {1};
    // The same edit as in the test above, but with timeStretchEnabled on the key curve keeps its
    // single point.
    tempo().pointsEdited(edited, 1);
    double position = 1000.0;
    double value = 1.0;
    ASSERT_TRUE(tempo().movePoint(1, position, value));
    EXPECT_EQ(clip.getKeyPoints(), (Map{{0, 0.0f, 1}}));
}

TEST_F(ClipEnvelopes, TempoPointWithTagTwoDoesNotMove)
{
    clip.setSpeedEntryTag(1, 2);
    double position = 1500.0;
    double value = 1.0;
    // Tag 2 pins the point. The refused move overwrites the caller's position and value with where
    // the point really is, 1000 and speed 1.
    EXPECT_FALSE(tempo().movePoint(1, position, value));
    EXPECT_EQ(position, 1000.0);
    EXPECT_DOUBLE_EQ(value, TempoEnvelopeImpl::normalisedOf(1.0));
    EXPECT_EQ(clip.getSourceSpeedMap()[1].speed, 1.0f);
}

TEST_F(ClipEnvelopes, MovedTempoPointStaysBetweenItsNeighbours)
{
    double position = 5000.0;
    double value = TempoEnvelopeImpl::normalisedOf(1.0);
    // The next point at 2000 stops the move. Two points may share a position, so the moved one
    // lands exactly on it.
    ASSERT_TRUE(tempo().movePoint(1, position, value));
    EXPECT_EQ(clip.getSourceSpeedMap()[1].position, 2000);
    EXPECT_EQ(position, 2000.0);
}

TEST_F(ClipEnvelopes, CurvesCompareByTheirPoints)
{
    AudioClip other;
    other.setSpeedMap({{0, 1.0f, 1}, {1000, 1.0f, 1}, {2000, 1.0f, 1}});
    other.setKeyEnvelope({{0, 0.0f, 1}});
    EXPECT_TRUE(tempo().equals(*other.getEnvelope(0)));
    EXPECT_TRUE(key().equals(*other.getEnvelope(1)));
    other.getEnvelope(1)->addPoint(10.0, 1.0);
    EXPECT_FALSE(key().equals(*other.getEnvelope(1)));
    // getLastValue answers in cents for the key and as a speed for the tempo, not normalised.
    EXPECT_DOUBLE_EQ(other.getEnvelope(1)->getLastValue(false), 1300.0);
    EXPECT_DOUBLE_EQ(tempo().getLastValue(false), 1.0);
}
