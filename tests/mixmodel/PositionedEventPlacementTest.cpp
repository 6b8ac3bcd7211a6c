/*
 * Pins down the arithmetic of editing a trimmed event: which of start, length and the two offsets
 * change, and which single change is sent to listeners. A table of edits is applied to a fresh
 * event for each case, mostly once size-limited and once not, because a limited event may only
 * shift its trims while an unlimited one can grow or shrink its content. Further tests cover
 * length edits that do nothing and the overlap of two events.
 */
#include "mixmodel/events/PositionedEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Start and length describe the whole content; the offsets are what is trimmed from each side. The
// visible span runs from start + leftOffset to start + length - rightOffset, so {1000, 1000, 100,
// 200} shows 1100 to 1800.
struct Placement
{
    double start, length, leftOffset, rightOffset;
};

struct Notification
{
    PositionedEvent::ChangeType type;
    double oldValue;
};

// An event whose content spans 1000 … 2000 with the visible span 1100 … 1800.
struct TrimmedEvent
{
    explicit TrimmedEvent(bool limitSize) : event(limitSize)
    {
        event.setLeftOffset(100.0);
        // The start passed in is the visible one: with a left offset of 100 already set, 1100 puts
        // the content start at 1000.
        event.setStart(1100.0, false, false, false);
        event.setLength(1000.0);
        event.setRightOffset(200.0);
        // Attached last so that the setup edits above are not recorded. The lambda holds this, so
        // a TrimmedEvent must stay where it was built.
        event.addListener([this](PositionedEvent*, PositionedEvent::ChangeType type, double oldValue) {
            sent.push_back({type, oldValue});
        });
    }

    Placement placement() const
    {
        return {event.getStart(), event.getLength(), event.getLeftOffset(), event.getRightOffset()};
    }

    // Declared first: the event's destructor still sends Deleted to the listener.
    std::vector<Notification> sent;
    PositionedEvent event;
};

// One edit with the fields it must leave behind. For the start edits and the move, oldValue is the
// previous content start (1000); for the end changes it is the previous visible end (1800); for a
// new length it is the previous length.
struct PlacementCase
{
    const char* edit;
    bool limitSize;
    std::function<void(PositionedEvent&)> apply;
    Placement expected;
    PositionedEvent::ChangeType type;
    double oldValue;
};
} // namespace

TEST(PositionedEventPlacement, EachEditGivesItsFieldsAndSendsItsChange)
{
    using E = PositionedEvent;
    const auto startEdgeTo = [](double x) { return [x](E& e) { e.setStart(x, true, false, true); }; };
    const auto endTo = [](double x) { return [x](E& e) { e.setEnd(x); }; };
    const auto leftOffsetTo = [](double v) { return [v](E& e) { e.setLeftOffset(v); }; };
    const auto keepEndTo = [](double x) { return [x](E& e) { e.setStart(x, false, true, true); }; };
    // Left offset edits keep the visible start at 1100 and, where possible, the visible end at
    // 1800. An offset of 500 puts the content at 600 to 1600, short of 1800, so the right trim
    // would be -200 and becomes 0. With keep-end, a start of 2500 is held at the old visible end:
    // 1800 - 100 gives the content start 1700.
    const std::vector<PlacementCase> cases{
        {"start edge before the content stops there", true, startEdgeTo(900), {1000, 1000, 0, 200}, E::StartEdgeResized, 1000},
        {"start edge before the content grows it", false, startEdgeTo(900), {900, 1100, 0, 200}, E::StartEdgeResized, 1000},
        {"start edge past the right trim stops at it", true, startEdgeTo(1900), {1000, 1000, 800, 200}, E::StartEdgeResized, 1000},
        {"start edge past the right trim stops at it", false, startEdgeTo(1900), {1000, 1000, 800, 200}, E::StartEdgeResized, 1000},
        {"end before the start trims everything", true, endTo(500), {1000, 1000, 100, 900}, E::EndChanged, 1800},
        {"end before the start empties the content", false, endTo(500), {1000, 0, 100, 200}, E::EndChanged, 1800},
        {"end past the raw end drops the right trim", true, endTo(2500), {1000, 1000, 100, 0}, E::EndChanged, 1800},
        {"end past the raw end extends the content", false, endTo(2500), {1000, 1500, 100, 200}, E::EndChanged, 1800},
        {"keep-end past the old raw end leaves nothing", true, keepEndTo(2500), {1700, 0, 100, 200}, E::StartEdgeResized, 1000},
        {"keep-end past the old raw end leaves nothing", false, keepEndTo(2500), {1700, 0, 100, 200}, E::StartEdgeResized, 1000},
        {"negative left offset counts as 0", true, leftOffsetTo(-50), {1100, 1000, 0, 300}, E::EndChanged, 1800},
        {"negative left offset counts as 0", false, leftOffsetTo(-50), {1100, 1000, 0, 300}, E::EndChanged, 1800},
        {"oversized left offset uses up the right trim", true, leftOffsetTo(500), {600, 1000, 500, 0}, E::EndChanged, 1800},
        {"oversized left offset uses up the right trim", false, leftOffsetTo(500), {600, 1000, 500, 0}, E::EndChanged, 1800},
        {"a move places the visible start", true, [](E& e) { e.setStart(3000, false, false, true); }, {2900, 1000, 100, 200}, E::Moved, 1000},
        {"a new length is sent with the old", false, [](E& e) { e.setLength(1500); }, {1000, 1500, 100, 200}, E::LengthChanged, 1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.edit) + (c.limitSize ? " (size-limited)" : " (unlimited)"));
        TrimmedEvent trimmed(c.limitSize);
        c.apply(trimmed.event);
        const Placement got = trimmed.placement();
        EXPECT_DOUBLE_EQ(got.start, c.expected.start);
        EXPECT_DOUBLE_EQ(got.length, c.expected.length);
        EXPECT_DOUBLE_EQ(got.leftOffset, c.expected.leftOffset);
        EXPECT_DOUBLE_EQ(got.rightOffset, c.expected.rightOffset);
        // An edit that alters several fields still sends exactly one change. The assertion also
        // guards the indexing below.
        ASSERT_EQ(trimmed.sent.size(), 1u);
        EXPECT_EQ(trimmed.sent[0].type, c.type);
        EXPECT_DOUBLE_EQ(trimmed.sent[0].oldValue, c.oldValue);
    }
}

TEST(PositionedEventPlacement, ZeroOrUnchangedLengthChangesAndSendsNothing)
{
    // Zero is refused by setLength even on an unlimited event, although setEnd can empty the
    // content of one.
    for (const double length : {0.0, 1000.0})
    {
        TrimmedEvent trimmed(false);
        trimmed.event.setLength(length);
        EXPECT_DOUBLE_EQ(trimmed.event.getLength(), 1000.0);
        EXPECT_TRUE(trimmed.sent.empty());
    }
}

TEST(PositionedEventPlacement, EventsThatOnlyTouchDoNotOverlap)
{
    PositionedEvent left(true), right(true);
    left.setLength(100.0);
    right.setLength(100.0);
    right.setStart(100.0, false, false, false);
    EXPECT_FALSE(left.overlaps(right));
    EXPECT_FALSE(right.overlaps(left));
    // The overlap of touching events is an empty event at the point of contact, so callers have to
    // look at its length.
    const PositionedEvent overlap = left.getOverlap(right);
    EXPECT_DOUBLE_EQ(overlap.getStart(), 100.0);
    EXPECT_DOUBLE_EQ(overlap.getLength(), 0.0);
    EXPECT_TRUE(overlap.isSizeLimited());

    right.setStart(60.0, false, false, false);
    EXPECT_TRUE(left.overlaps(right));
    // 0 to 100 against 60 to 160 shares 60 to 100.
    EXPECT_DOUBLE_EQ(left.getOverlap(right).getLength(), 40.0);
}
