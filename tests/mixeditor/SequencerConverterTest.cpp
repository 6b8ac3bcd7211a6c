// The sequencer's conversions between pixels and positions, its visible range and its glide with
// the play position, on a 1000-pixel layout.
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/SequencerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rangeStart = 44100.0;
constexpr double rangeEnd = 88200.0;
constexpr double span = rangeEnd - rangeStart;
// 44100 samples over 1000 pixels give 44.1 samples per pixel.
constexpr double pixel = span / 1000.0; // samples per pixel
} // namespace

class SequencerConverter : public SequencerFixture
{
protected:
    // The mix is ten spans long and the view shows the second of them, so a conversion that forgot
    // to subtract the start of the view would be off by a full 1000 pixels.
    SequencerConverter() { showRange(10 * span, rangeStart, rangeEnd); }
};

TEST_F(SequencerConverter, PixelsAndPositionsConvertBothWaysWithTheEndOfTheViewExclusive)
{
    // The exact and the rounded conversion each judge the end of the view by their own result. At
    // 999.5 the exact pixel is inside, but it rounds to 1000, which is outside. At -0.6 it is the
    // other way round, since the rounded pixel is 0.
    struct ToPixel
    {
        double position;
        bool relative;
        double x;
        int rounded;
        bool inside;
        bool roundedInside;
    };
    for (const ToPixel& c : {ToPixel{rangeStart, false, 0.0, 0, true, true},
                             ToPixel{66150.0, false, 500.0, 500, true, true},
                             ToPixel{rangeStart + 10.5 * pixel, false, 10.5, 11, true, true},
                             ToPixel{rangeEnd - 0.5 * pixel, false, 999.5, 1000, true, false},
                             ToPixel{rangeEnd, false, 1000.0, 1000, false, false},
                             ToPixel{rangeStart - 0.6 * pixel, false, -0.6, 0, false, true}, // truncated toward 0
                             ToPixel{22050.0, true, 500.0, 500, true, true}})
    {
        double x = 0.0;
        // Starts at a value that no case expects, so a conversion that left the output unwritten
        // would fail.
        int rounded = -1;
        EXPECT_EQ(sequencer->toPixel(c.position, x, c.relative), c.inside) << c.position;
        EXPECT_NEAR(x, c.x, 1e-9) << c.position;
        // The rounding fits adding a half and then truncating: 10.5 becomes 11, and -0.6 becomes
        // -0.1 and then 0, where rounding to the nearest would give -1.
        EXPECT_EQ(sequencer->toPixelRounded(c.position, rounded, c.relative), c.roundedInside) << c.position;
        EXPECT_EQ(rounded, c.rounded) << c.position;
    }

    // A relative position is a distance from the start of the view, and in this direction it is
    // inside whatever its value: 1000 and -1 both return true. The absolute conversion refuses the
    // same two pixels, though it still writes the position.
    struct ToPosition
    {
        int x;
        bool relative;
        double position;
        bool inside;
    };
    for (const ToPosition& c : {ToPosition{0, false, rangeStart, true}, ToPosition{500, false, 66150.0, true},
                                ToPosition{999, false, rangeEnd - pixel, true}, ToPosition{1000, false, rangeEnd, false},
                                ToPosition{-1, false, rangeStart - pixel, false}, ToPosition{1000, true, span, true},
                                ToPosition{-1, true, -pixel, true}})
    {
        double position = 0.0;
        EXPECT_EQ(sequencer->toPosition(c.x, position, c.relative), c.inside) << c.x << " " << c.relative;
        EXPECT_NEAR(position, c.position, 1e-9) << c.x << " " << c.relative;
    }

    EXPECT_EQ(sequencer->getWidthInPixels(), 1000);
    EXPECT_DOUBLE_EQ(sequencer->getPixelsPerSample(), 1000.0 / span);
    EXPECT_DOUBLE_EQ(sequencer->getSamplesPerPixel(), pixel);
}

TEST_F(SequencerConverter, LengthsRoundHalfToEvenAndPixelsGiveLengthsBack)
{
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. This differs from
    // toPixelRounded, which takes 10.5 up to 11.
    for (const auto& [pixels, rounded] : {std::pair{2.5, 2}, std::pair{3.5, 4}, std::pair{-2.5, -2}, std::pair{7.4, 7}})
        EXPECT_EQ(sequencer->lengthToPixels(pixels * pixel), rounded) << pixels;
    // positionToPixel shares the rounding to even: 2.5 pixels into the view is pixel 2, not 3.
    EXPECT_EQ(sequencer->positionToPixel(rangeStart + 2.5 * pixel), 2);
    EXPECT_DOUBLE_EQ(sequencer->pixelsToLength(500), span / 2);
    EXPECT_DOUBLE_EQ(sequencer->pixelsToLength(-3), -3 * pixel);
}

TEST_F(SequencerConverter, ANegativeStartKeepsTheSpanOnlyAsFarAsTheTotalLengthAllows)
{
    double start = -1.0;
    double end = -1.0;
    // The first total has room for the whole span, the second for half of it.
    for (const double total : {10 * span, span / 2})
    {
        sequencer->standIn->cachedLength = total;
        // The requested range is [-500, 43600). It is shifted to begin at 0 and keeps its 44100
        // samples if the mix is long enough. With a total of 22050 it is cut to end there.
        sequencer->setVisibleRange(-500.0, span - 500.0);
        sequencer->getVisibleRange(start, end);
        EXPECT_EQ(start, 0.0) << total;
        EXPECT_EQ(end, std::min(span, total)) << total;
        sequencer->getTotalRange(start, end);
        EXPECT_EQ(end, total);
    }
    // Without content the view still spans the minimum length, 0.1 s.
    sequencer->standIn->cachedLength = 0.0;
    EXPECT_DOUBLE_EQ(sequencer->getTotalLength(), 4410.0);
    // The last range passed on is still that of the second pass. Asking for the total length with
    // nothing loaded does not send a new one.
    EXPECT_EQ(sequencer->standIn->ranges.back(), std::make_pair(0.0, span / 2));
}

TEST_F(SequencerConverter, ScrollingKeepsTheSpanAndStopsAtBothEnds)
{
    const double total = 10 * span;
    struct Case
    {
        double to;
        double start;
        double end;
    };
    // A target before the mix stops at 0. The last two would put the end of the view beyond the
    // mix, by a full span and by half of one, so both stop at total - span.
    for (const Case& c : {Case{3 * span, 3 * span, 4 * span}, Case{-1000.0, 0.0, span}, Case{total, total - span, total},
                          Case{total - span / 2, total - span, total}})
    {
        sequencer->scrollTo(c.to);
        double start = 0.0;
        double end = 0.0;
        sequencer->getVisibleRange(start, end);
        EXPECT_EQ(start, c.start) << c.to;
        EXPECT_EQ(end, c.end) << c.to;
    }
}

// The play position moves by one report's worth of samples (25 ms) at a time.
TEST_F(SequencerConverter, AWheelTurnOverTheLanesZoomsAboutTheMouseThroughTheTimeBarWhichShowsTheTotalTime)
{
    showRange(10 * span, 2 * span, 6 * span); // wider than the time bar's two seconds
    juce::MouseWheelDetails up{};
    up.deltaY = 0.1f;
    // The mouse is at pixel 250 of 1000, a quarter into the view, which is 2 + 0.25 * 4 = 3 spans
    // into the mix. A delta of 0.1 divides the visible span by 1.1, from 176400 to about 160364
    // samples.
    sequencer->mouseWheelMove(mouseEventAt(*sequencer, 250, 100), up);
    double start = 0.0, end = 0.0;
    sequencer->getVisibleRange(start, end);
    EXPECT_NEAR(end - start, 4 * span / 1.1, 1e-6);
    // The new start is 132300 - 0.25 * 160364, about 92209, so that the sample at 3 spans stays a
    // quarter into the view.
    EXPECT_NEAR(start + (end - start) * 0.25, 3 * span, 1e-6) << "the frame under the mouse stays";

    TimeBarComponent* timeBar = nullptr;
    for (juce::Component* child : sequencer->getChildren())
        if (auto* layout = dynamic_cast<SequencerLayoutComponent*>(child))
            timeBar = layout->getTimeBar();
    // Stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(timeBar, nullptr);
    EXPECT_EQ(timeBar->getTotalTimeText(), "total_time 00:10") << "ten spans of a second";
}

class SequencerGlide : public SequencerFixture
{
protected:
    static constexpr double viewSpan = 441000.0;
    // 25 ms at 44100 samples per second. The view above spans ten seconds at that rate.
    static constexpr double step = 1102.5;

    // The mix is a hundred views long, so its end cannot stop the glide.
    SequencerGlide() { showRange(100 * viewSpan, 0.0, viewSpan); }

    // Reports the position and lets the asynchronous scroll happen.
    void report(double position)
    {
        sequencer->positionChanged(position);
        // positionChanged leaves the scrolling to an asynchronous update. No message loop runs in
        // the test, so the pending update is carried out here, and the view can be read right
        // after the report.
        sequencer->handleUpdateNowIfNeeded();
    }

    double visibleStart()
    {
        double start = 0.0;
        double end = 0.0;
        sequencer->getVisibleRange(start, end);
        return start;
    }
};

TEST_F(SequencerGlide, APositionAtNinetyPercentStartsTheGlideAndAtEightyNinePointNineItDoesNot)
{
    // The limit is 0.9 * 441000 = 396900. This report lies 441 samples before it, less than half a
    // step.
    report(0.899 * viewSpan);
    EXPECT_FALSE(sequencer->isGliding());
    EXPECT_EQ(visibleStart(), 0.0);
    report(0.9 * viewSpan);
    EXPECT_TRUE(sequencer->isGliding());
    EXPECT_NEAR(visibleStart(), 0.0, 1e-6); // the curve starts where the view is
    report(0.9 * viewSpan + step);
    EXPECT_GT(visibleStart(), 0.0);
}

TEST_F(SequencerGlide, AtASteadySpeedThePlayPositionIsCentredAfter161Reports)
{
    double position = 0.9 * viewSpan;
    // 161 reports contain 160 steps, or 176400 samples: the position runs from 396900 to 573300.
    // To centre it, the view must travel from 0 to 352800 in that time, twice as far as the
    // position moves.
    for (int reports = 0; reports < 161; ++reports, position += step)
        report(position);
    // The loop advances the position once more after its last report, so that step is taken back
    // before comparing.
    position -= step;
    EXPECT_NEAR(visibleStart() + viewSpan / 2, position, 1.0);
    // It stays centred.
    for (int reports = 0; reports < 50; ++reports)
        report(position += step);
    EXPECT_NEAR(visibleStart() + viewSpan / 2, position, 1.0);
}

TEST_F(SequencerGlide, TheViewStaysWithTheWholeMixInViewWhileScrollIsHeldAndAfterAutoScrollIsOff)
{
    // Covers 0.09 of the view in 36 reports, from the threshold at 90% to just short of 99%. The
    // position therefore stays in view, and a view that moves can have done so only by gliding.
    const auto playThrough = [this](double from) {
        for (double position = from; position < from + 0.09 * viewSpan; position += step)
            report(position);
    };

    // The mix is as long as the view, so there is nothing to scroll to, and passing the threshold
    // starts no glide.
    showRange(viewSpan, 0.0, viewSpan); // the end of the mix is in view
    playThrough(0.9 * viewSpan);
    EXPECT_FALSE(sequencer->isGliding());
    EXPECT_EQ(visibleStart(), 0.0);

    showRange(100 * viewSpan, 0.0, viewSpan);
    sequencer->setHoldScroll(true);
    playThrough(0.9 * viewSpan);
    EXPECT_EQ(visibleStart(), 0.0);
    sequencer->setHoldScroll(false);
    EXPECT_FALSE(sequencer->isGliding()); // a change of the hold ends the glide

    // A new glide has to be running first, or switching auto scroll off would have nothing to end.
    report(0.9 * viewSpan);
    ASSERT_TRUE(sequencer->isGliding());
    sequencer->setAutoScroll(false);
    EXPECT_FALSE(sequencer->isGliding());
    playThrough(0.9 * viewSpan);
    // Compared with a tolerance because the report that started the glide already set the view
    // from the curve.
    EXPECT_NEAR(visibleStart(), 0.0, 1e-6);
}
