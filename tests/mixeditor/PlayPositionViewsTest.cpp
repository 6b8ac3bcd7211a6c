// The play marker and the play-position label in a parent 1000 pixels wide, following the positions
// a real stream node reports: the marker's eighth-pixel steps and scrubbing, the label's limits.
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/timers/TimerQueue.h"
#include "mixeditor/sequencer/PlayMarker.h"
#include "mixeditor/sequencer/PlayPositionLabel.h"
#include "tests/mixeditor/support/MouseEvents.h"
#include "tests/mixeditor/support/RecordingConverter.h"

#include <gtest/gtest.h>

#include <vector>

namespace play_position_views
{
// Feeds positions into the stream node's signal and checks where the marker and the label place
// themselves. Both views listen to the same node and share one visible range, so with 100 samples
// to a pixel a position of 50000 belongs at x 500. Layout is deferred after a report, so the tests
// run the pending updates themselves before they look at any bounds.
constexpr int parentWidth = 1000;
// The visible range: 100 samples a pixel.
constexpr double visibleLength = 100.0 * parentWidth;

// The parent gets its width before the views get their range, because samples are turned into
// pixels by that width. The node, converter and parent are declared before the views, which
// therefore go first on destruction and never outlive what they point to.
class PlayPositionViews : public ::testing::Test
{
protected:
    PlayPositionViews()
    {
        parent.setSize(parentWidth, 300);
        parent.addChildComponent(marker);
        parent.addChildComponent(label);
        for (PlayPositionView* view : std::initializer_list<PlayPositionView*>{&marker, &label})
            view->setVisibleRange(0.0, visibleLength);
        marker.resized();
    }

    // The stream node reports the position; the views lay themselves out.
    void report(double position)
    {
        // The signal only leaves an update pending in each view; no message loop turns here, so
        // both are carried out by hand.
        stream.positionSignal.emit(position);
        marker.handleUpdateNowIfNeeded();
        label.handleUpdateNowIfNeeded();
    }

    // Judges by overlap with the parent's area alone, not by the component's visible flag.
    bool markerShows() const { return parent.getLocalBounds().intersects(marker.getBounds()); }

    juce::ScopedJuceInitialiser_GUI gui;
    timing::TimerQueue queue;
    ExtPositionAudioProcess stream{"MixStream", queue};
    RecordingConverter converter;
    juce::Component parent;
    PlayMarker marker{&stream, &converter};
    PlayPositionLabel label{&stream};
};

TEST_F(PlayPositionViews, TheMarkerMovesWhenThePositionChangesByAnEighthOfAPixelAndNotLess)
{
    report(50000.0);
    EXPECT_EQ(marker.getPlayPositionX(), 500.0);
    EXPECT_EQ(marker.getX(), 500 - PlayMarker::halfWidth);

    // The step is measured from the last position taken over, 50000: 12 samples are 0.12 pixels
    // and are dropped, 12.5 are exactly 0.125 and count.
    report(50012.0); // 0.12 pixels
    EXPECT_EQ(marker.getPlayPositionX(), 500.0);
    report(50012.5); // an eighth
    EXPECT_EQ(marker.getPlayPositionX(), 500.125);
    report(50112.5); // a whole pixel further
    EXPECT_EQ(marker.getX(), 501 - PlayMarker::halfWidth);
}

TEST_F(PlayPositionViews, APositionBeyondTheViewMovesTheMarkerOutOfSight)
{
    report(50000.0);
    ASSERT_TRUE(markerShows());
    // At 100 samples a pixel these are x 1500 and x -100, one beyond each edge.
    for (const double beyond : {1.5 * visibleLength, -0.1 * visibleLength})
    {
        report(beyond);
        EXPECT_FALSE(markerShows()) << beyond << ": " << marker.getBounds().toString();
    }
}

TEST_F(PlayPositionViews, DraggingTheMarkerScrubsToThePositionUnderItUntilTheRelease)
{
    report(50000.0);
    marker.mouseDown(mouseEventAt(marker, 5, 100, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(stream.isScrubbing());
    // The drag counts from the play position, not from the grab point 5 pixels into the marker:
    // 50000 + 30 * 100 = 53000.
    marker.mouseDrag(mouseEventAt(marker, 5, 100, juce::ModifierKeys::leftButtonModifier, 30));
    EXPECT_TRUE(stream.isScrubbing());
    marker.mouseUp(mouseEventAt(marker, 5, 100, {}, 30));
    EXPECT_FALSE(stream.isScrubbing());
    // The release jumps to the last position scrubbed to.
    EXPECT_EQ(stream.getPosition(), 53000.0) << "30 pixels right of the play position";
    // One hold at the press and one release at the end, with none added by the drag.
    EXPECT_EQ(converter.holds, (std::vector<bool>{true, false}));
}

TEST_F(PlayPositionViews, TheLabelStaysBetweenItsLeftLimitAndNinetyPixelsPlusItsWidthFromTheRightEdge)
{
    const double second = vexolin::audioengine::getEngineSampleRate();
    label.setVisibleRange(0.0, 1000.0 * second); // a second a pixel
    enum class Held { left, free, right };
    struct Case
    {
        double seconds;
        double leftLimit;
        Held held;
    };
    const std::vector<Case> cases{
        {0.0, 5.0, Held::left}, {0.0, 20.0, Held::left}, // an indented title's limit
        {500.0, 5.0, Held::free}, {999.0, 5.0, Held::right}, {3000.0, 5.0, Held::right}, // beyond the view
    };
    for (const Case& c : cases)
    {
        label.setLeftLimit(c.leftLimit);
        // Taken before the report, since a freely placed label is centred with the width it had
        // before its text changed.
        const int widthBefore = label.getWidth();
        report(c.seconds * second);
        // The label is 2 pixels wider than its text and stands 2 pixels right of the computed
        // limit, hence the + 2 below.
        const int textWidth = label.getWidth() - 2;
        const int rightLimit = parentWidth - PlayPositionLabel::rightMargin - textWidth;
        const int expected = c.held == Held::left   ? static_cast<int>(c.leftLimit)
                             : c.held == Held::free ? static_cast<int>(c.seconds) - widthBefore / 2
                                                    : rightLimit;
        EXPECT_EQ(label.getX(), expected + 2) << c.seconds << " s, left limit " << c.leftLimit;
        EXPECT_EQ(label.getY(), PlayPositionLabel::top);
    }
    // The last case, 3000 s, lies beyond the view: the label is held at the right, but its text
    // still tells the true time.
    EXPECT_EQ(label.getText(), "50:00");
}

TEST_F(PlayPositionViews, TheLabelPlacedWhileItsParentHadNoWidthReachesItsLeftLimitOnceTheParentIsSized)
{
    const int width = parent.getWidth();
    // With no width to stand in, the label cannot reach its left limit of 20. Sizing the parent
    // alone must move it there, without another position report.
    parent.setSize(0, parent.getHeight());
    label.setVisibleRange(0.0, 1000.0 * vexolin::audioengine::getEngineSampleRate());
    label.setLeftLimit(20.0);
    ASSERT_LT(label.getX(), 20);
    parent.setSize(width, parent.getHeight());
    EXPECT_EQ(label.getX(), 20 + 2);
}
} // namespace play_position_views
