// The envelope editor on the fade curve of a real transition: the pixel mapping, the nodes, and
// each gesture judged on the curve's points and on the undo history.
#include "mixeditor/envelopes/EnvelopeMapping.h"
#include "tests/mixeditor/support/EnvelopeEditorFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace envelope_editor
{
using Points = EnvelopePoints;

// Drives the editor with simulated mouse gestures and compares the curve's points, the listener's
// calls and the undo history with values worked out by hand. Most gesture tests use an editor of
// 101 x 101 pixels over positions 0 to 1000, so one pixel is 10 in position and 0.01 in value,
// with value 1 at the top. A test sets a curve, performs a gesture and passes the resulting points
// to the shared comparison, often again after undo and redo. A stepped curve replaces the real
// fade where holding a value matters.
void expectPoints(const Points& actual, const Points& expected)
{
    // Stops here on a different count, so the loop can't read past the shorter list; the calling
    // test still goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].first, expected[i].first, 0.01) << "position of point " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-6) << "value of point " << i;
    }
}

// A curve that holds each value until the next point, over its own list of points.
class SteppedEnvelope : public Envelope
{
public:
    explicit SteppedEnvelope(Points initial) : points(std::move(initial)) {}

    juce::String& getName(juce::String& out) override { return out = "steps"; }
    int getNumPoints() override { return static_cast<int>(points.size()); }
    void getPoint(int index, double& position, double& value) override
    {
        std::tie(position, value) = points[static_cast<size_t>(index)];
    }
    int findPointBefore(double position) override
    {
        // Stays -1 for a position before the first point. The points must be in ascending order,
        // since the last match wins: with points at 0, 500 and 1000, position 750 gives index 1.
        int found = -1;
        for (int i = 0; i < getNumPoints(); ++i)
            if (points[static_cast<size_t>(i)].first <= position)
                found = i;
        return found;
    }
    // Adding and removing are refused, so a gesture can change this curve only by moving its
    // points.
    int addPoint(double, double) override { return -1; }
    bool removePoint(int) override { return false; }
    bool movePoint(int index, double& position, double& value) override
    {
        // Takes the position and value as given, without limiting them to the neighbours or to 0
        // .. 1, so the test sees exactly what the editor asked for.
        points[static_cast<size_t>(index)] = {position, value};
        return true;
    }
    bool setPoint(int index, double position, double value) override { return movePoint(index, position, value); }
    bool equals(const Envelope&) override { return false; }
    juce::String& getPointValueText(juce::String& out, int) override { return out; }
    juce::String& getValueText(juce::String& out, double value) override { return out = juce::String(value); }
    // The position must not lie before the first point, as there is no earlier value to hold.
    double getValueAt(double position) override { return points[static_cast<size_t>(findPointBefore(position))].second; }
    juce::String& getValueTextAt(juce::String& out, double position) override
    {
        return getValueText(out, getValueAt(position));
    }
    bool isStepped() override { return true; }
    void clear() override { points.clear(); }
    double getLastValue(bool) override { return points.back().second; }

    Points points;
};

TEST(EnvelopeMappingTable, PixelsAndPointsMapBothWaysWithinTheEditor)
{
    struct Case
    {
        EnvelopeMapping mapping;
        double x, y;
        double position, value;            // at (x, y)
        juce::Point<int> pixel, nodeTopLeft; // of (position, value)
    };
    // 101 pixels have 100 steps between them, so pixel 100 lands exactly on position 1000 and on
    // value 0.
    const EnvelopeMapping square{101, 101, 0, 1000};
    const Case cases[] = {
        {square, 50, 25, 500, 0.75, {50, 25}, {46, 21}},
        {square, 0, 0, 0, 1, {0, 0}, {1, 0}},         // the node stays one pixel in from the left
        {square, 100, 100, 1000, 0, {100, 100}, {96, 96}}, // and inside (w - 5, h - 5)
        {square, 33.3, 66.7, 333, 0.333, {33, 67}, {29, 63}},   // + 0.5 truncation both ways
        {{201, 51, 0, 1000}, 100, 10, 500, 0.8, {100, 10}, {96, 6}},
        {{101, 101, 200, 1200}, 50, 50, 700, 0.5, {50, 50}, {46, 46}},
    };
    // A node's corner lies 4 pixels left of and above its point before the limits apply: pixel
    // (33, 67) gives (29, 63), while pixel (0, 0) would give (-4, -4) and is held at (1, 0).
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.mapping.positionAt(c.x), c.position, 1e-9);
        EXPECT_NEAR(c.mapping.valueAt(c.y), c.value, 1e-9);
        EXPECT_EQ(c.mapping.pixelOf(c.position, c.value), c.pixel);
        EXPECT_EQ(c.mapping.nodeTopLeft(c.position, c.value), c.nodeTopLeft);
    }
    EXPECT_EQ(square.positionAt(-20), 0.0);
    EXPECT_EQ(square.positionAt(150), 1000.0);
    EXPECT_EQ(square.pixelOf(500, 1.5).y, 0);   // values outside 0 .. 1 lie on the border
    EXPECT_EQ(square.pixelOf(500, -0.5).y, 100);
    // Moving up is negative in pixels and positive in value: 10 of 100 steps is 0.1. The 500
    // pixels below would be 5.0 and are limited to the full range of 1.
    EXPECT_EQ(square.valueChange(-10), 0.1);
    EXPECT_EQ(square.valueChange(-500), 1.0);
    EXPECT_TRUE(square.isUsable());
    // A single pixel or an empty range leaves no distance to scale by, so each of the three cases
    // has one such zero.
    for (const EnvelopeMapping unusable : {EnvelopeMapping{1, 101, 0, 1000}, EnvelopeMapping{101, 1, 0, 1000},
                                           EnvelopeMapping{101, 101, 500, 500}})
        EXPECT_FALSE(unusable.isUsable());
}

TEST_F(EnvelopeEditorFixture, NodesSitOnTheirPointsAndOutOfRangeValuesOnTheBorder)
{
    setFade({{0, 0.2}, {500, 1.5}, {1000, 0.8}});
    ASSERT_EQ(editor->getNumChildComponents(), 4); // the value label and three nodes
    // Value 0.2 is pixel row 80, less 4 is 76; the column would be -4 and is held at 1.
    EXPECT_EQ(editor->findNode(0)->getPosition(), juce::Point<int>(1, 76));
    // Value 1.5 is drawn on row 0, and the node's corner is held there too instead of going to -4.
    EXPECT_EQ(editor->findNode(1)->getPosition(), juce::Point<int>(46, 0));
    EXPECT_TRUE(editor->findNode(1)->isOutOfRange());
    EXPECT_FALSE(editor->findNode(2)->isOutOfRange());
    EXPECT_EQ(editor->findNode(2)->getPosition(), juce::Point<int>(96, 16));
    EXPECT_EQ(editor->findNode(3), nullptr);
}

// A track block's clip whose length changed while its pixel width stayed: the new range end still
// places the nodes.
TEST_F(EnvelopeEditorFixture, ANewRangeEndPlacesTheNodesAgainEvenWhenTheSizeStays)
{
    setFade({{0, 0.2}, {1000, 0.8}});
    // The width is the one the editor already has, so no resize can be relied on to move the
    // nodes; left alone, node 1 would stay at x = 96.
    editor->setWidthAndRangeEnd(101, 5000);
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 101, 101));
    EXPECT_EQ(editor->getRangeEnd(), 5000.0);
    EXPECT_EQ(editor->findNode(1)->getX(), 16) << "1000 of 5000 is pixel 20, the node's centre";
}

TEST_F(EnvelopeEditorFixture, AnEditorThatCannotMapStartsNoEditAndDrawsNothing)
{
    const Points fade{{0, 0.2}, {500, 0.5}, {1000, 0.8}};
    setFade(fade);
    // One case has no usable width, the other an empty range at a normal width.
    for (auto [width, start, end] : {std::tuple{1, 0.0, 1000.0}, std::tuple{101, 400.0, 400.0}})
    {
        editor->setRange(start, end);
        editor->setBounds(0, 0, width, 101);
        // The gestures start at x = 0, the only column that exists when the editor is one pixel
        // wide.
        dragLine({0, 50}, {0, 10});
        doubleClick(*editor, {0, 50});
        juce::Image image(juce::Image::ARGB, 101, 101, true);
        juce::Graphics g(image);
        // Paints the children as well, so a node or label left visible would also colour the
        // cleared image.
        editor->paintEntireComponent(g, false);
        expectPoints(fadePoints(), fade);
        EXPECT_TRUE(listener.calls.empty());
        EXPECT_FALSE(undo.canUndo());
        EXPECT_FALSE(editor->findNode(1)->isVisible());
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
    }
}

TEST_F(EnvelopeEditorFixture, DraggingASegmentMovesBothEndsInValueOnlyAsOneUndoStep)
{
    const Points fade{{0, 0.2}, {500, 0.4}, {1000, 0.8}};
    setFade(fade);
    // The press is on the line: halfway between 0.2 and 0.4 is 0.3, which is row 70. The 10 pixels
    // up add 0.1 to both ends, and the 20 pixels sideways must not change any position.
    dragLine({25, 70}, {45, 60}); // 20 px right, 10 px up
    expectPoints(fadePoints(), {{0, 0.3}, {500, 0.5}, {1000, 0.8}});
    EXPECT_EQ(listener.condensed(),
              (std::vector<std::string>{"started 0", "started 1", "changed 0", "changed 1", "ended 0", "ended 1"}));
    EXPECT_FALSE(editor->isEditing());
    ASSERT_TRUE(undo.undo());
    expectPoints(fadePoints(), fade);
    // Nothing is left after one undo, so both points' changes were recorded as a single step.
    EXPECT_FALSE(undo.canUndo());
    ASSERT_TRUE(undo.redo());
    expectPoints(fadePoints(), {{0, 0.3}, {500, 0.5}, {1000, 0.8}});
}

TEST_F(EnvelopeEditorFixture, DraggingAStepMovesOnlyItsOwnPoint)
{
    SteppedEnvelope steps({{0, 0.2}, {500, 0.4}, {1000, 0.8}});
    editor->setEnvelope(&steps);
    // Column 75 is position 750, where the step from 500 still holds 0.4, row 60. Moving up 20
    // pixels gives that point 0.6; on a sloped line the point at 1000 would have moved too.
    dragLine({75, 60}, {75, 40});
    expectPoints(steps.points, {{0, 0.2}, {500, 0.6}, {1000, 0.8}});
    EXPECT_EQ(listener.condensed(), (std::vector<std::string>{"started 1", "changed 1", "ended 1"}));
}

TEST_F(EnvelopeEditorFixture, DraggingANodeMovesItBetweenItsNeighbours)
{
    setFade({{0, 0.2}, {500, 0.4}, {1000, 0.8}});
    // A node follows both directions: 500 - 20 * 10 = 300 and 0.4 + 30 * 0.01 = 0.7.
    dragNode(1, {-20, -30});
    expectPoints(fadePoints(), {{0, 0.2}, {300, 0.7}, {1000, 0.8}});
    EXPECT_EQ(editor->findNode(1)->getPosition(), juce::Point<int>(26, 26));
    ASSERT_TRUE(undo.undo());
    expectPoints(fadePoints(), {{0, 0.2}, {500, 0.4}, {1000, 0.8}});
}

TEST_F(EnvelopeEditorFixture, ADoubleClickAddsAPointOnTheCurveAsOneUndoStep)
{
    setFade({{0, 0.2}, {1000, 0.8}});
    // The click's height is ignored. Row 10 would be value 0.9, but the new point takes the
    // curve's own value at 250: 0.2 + 0.6 / 4 = 0.35.
    doubleClick(*editor, {25, 10});
    editor->mouseUp(mouse(*editor, {25, 10}, {25, 10}, 2));
    expectPoints(fadePoints(), {{0, 0.2}, {250, 0.35}, {1000, 0.8}});
    EXPECT_NE(editor->findNode(2), nullptr);
    EXPECT_EQ(listener.calls.back(), "ended 1");
    EXPECT_FALSE(editor->isEditing());
    ASSERT_TRUE(undo.undo());
    expectPoints(fadePoints(), {{0, 0.2}, {1000, 0.8}});
}

TEST_F(EnvelopeEditorFixture, ADoubleClickOnANodeRemovesItUnlessTheEnvelopeRefuses)
{
    setFade({{0, 0.2}, {500, 0.4}, {1000, 0.8}});
    // (4, 4) is the node's centre. The refused removal must still close the edit, or the editor
    // would stay in its editing state.
    doubleClick(*editor->findNode(0), {4, 4}); // the first point stays
    expectPoints(fadePoints(), {{0, 0.2}, {500, 0.4}, {1000, 0.8}});
    EXPECT_NE(editor->findNode(2), nullptr);
    EXPECT_EQ(listener.calls.back(), "ended 0");
    EXPECT_FALSE(editor->isEditing());

    doubleClick(*editor->findNode(1), {4, 4});
    expectPoints(fadePoints(), {{0, 0.2}, {1000, 0.8}});
    // With two points left the nodes are 0 and 1, so index 2 finding nothing shows that the nodes
    // were rebuilt.
    EXPECT_EQ(editor->findNode(2), nullptr);
    EXPECT_EQ(listener.calls.back(), "ended 1");
    ASSERT_TRUE(undo.undo());
    expectPoints(fadePoints(), {{0, 0.2}, {500, 0.4}, {1000, 0.8}});
}

// A press that moves the curve and is released before it settles still ends the edit: both halves
// are recorded (undo and redo work) and the listener hears the end.
TEST_F(EnvelopeEditorFixture, AShortPressWithMovementEndsItsEdit)
{
    setFade({{0, 0.2}, {1000, 0.8}});
    // The line is at 0.5 in the middle, row 50, so the press hits it; 10 pixels up raise both ends
    // by 0.1.
    dragLine({50, 50}, {52, 40});
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(listener.condensed(),
              (std::vector<std::string>{"started 0", "started 1", "changed 0", "changed 1", "ended 0", "ended 1"}));
    expectPoints(fadePoints(), {{0, 0.3}, {1000, 0.9}});
    ASSERT_TRUE(undo.undo());
    expectPoints(fadePoints(), {{0, 0.2}, {1000, 0.8}});
    ASSERT_TRUE(undo.redo());
    expectPoints(fadePoints(), {{0, 0.3}, {1000, 0.9}});
}

TEST_F(EnvelopeEditorFixture, WithExtendToEndTheLineReachesTheRightEdge)
{
    for (bool extend : {false, true})
    {
        EnvelopeComponent extended(listener, nullptr, juce::Colours::red, extend, 1.0);
        block->addAndMakeVisible(extended);
        extended.setRange(0, 1000);
        extended.setBounds(0, 0, 101, 101);
        // The curve ends at position 500, pixel 50, and stays at 0.5, row 50, so anything drawn
        // beyond that column is the extension.
        setFade({{0, 0.5}, {500, 0.5}});
        extended.setEnvelope(transition.getFadeEnvelope(true));
        juce::Image image(juce::Image::ARGB, 101, 101, true);
        juce::Graphics g(image);
        // Paints the editor without its children, so no node can colour the pixels checked below.
        extended.paint(g);
        EXPECT_GT(image.getPixelAt(30, 50).getAlpha(), 100);
        // Column 99 lies well past the last point and is coloured only when the line is extended;
        // column 30 lies on the curve in both rounds.
        EXPECT_EQ(image.getPixelAt(99, 50).getAlpha() > 100, extend);
    }
}
} // namespace envelope_editor
