/*
 * Keeps a placement as raw Start and Length plus two trims, and derives the visible span from
 * them: it runs from Start + LOffset to Start + Length - ROffset. Most edits change these numbers
 * first and then call notifyChange, so listeners read the new state from the event and get an
 * earlier value as argument; setRightOffset and copyPositionFrom stay silent. The event joins the
 * shared registry when its identifier is first asked for or set, and leaves it on destruction.
 */
#include "mixmodel/events/PositionedEvent.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "mixmodel/events/PositionedEventRegistry.h"

#include <algorithm>

PositionedEvent::PositionedEvent(bool limitSize) : LimitSize(limitSize) {}

// Used by getOverlap: both trims are 0, so the visible span equals the content.
PositionedEvent::PositionedEvent(double start, double length) : Start(start), Length(length), LimitSize(true) {}

PositionedEvent::~PositionedEvent()
{
    // Derived parts are already destroyed here, so the call reaches this class's own notifyChange
    // and listeners may use the event as a plain PositionedEvent only.
    notifyChange(Deleted, 0.0);
    PositionedEventRegistry::getInstance().remove(this);
}

bool PositionedEvent::readFromStream(std::iostream&, unsigned)
{
    return false;
}

void PositionedEvent::writeToStream(std::iostream&, unsigned) {}

juce::String PositionedEvent::getTypeName()
{
    return "positionedEvent";
}

juce::String PositionedEvent::getSessionEventId()
{
    if (SessionEventId.isEmpty())
    {
        auto& registry = PositionedEventRegistry::getInstance();
        // Stored before add, so the event already carries its identifier when it is registered.
        SessionEventId = registry.newSessionEventId();
        registry.add(this);
    }
    return SessionEventId;
}

void PositionedEvent::setStart(double position, bool resizeStartEdge, bool keepEnd, bool notify)
{
    const double previousStart = Start;
    if (resizeStartEdge)
    {
        // Capped so that the start edge cannot pass the visible end. With Start 100, Length 50 and
        // ROffset 10, position 120 gives LOffset 20, while position 200 gives 40 and a visible
        // length of 0.
        const double edge = std::min(position - Start, Length - ROffset);
        LOffset = edge;
        if (edge < 0.0)
        {
            LOffset = 0.0;
            if (!LimitSize)
            {
                // Start moves left and Length grows by the same amount, so the raw end stays: from
                // Start 100 and Length 50, position 80 gives edge -20, Start 80 and Length 70.
                Start = position;
                Length -= edge;
            }
        }
    }
    else
    {
        const double previousVisibleEnd = getVisibleEnd();
        Start = position - LOffset;
        if (keepEnd)
        {
            Length -= Start - previousStart;
            if (Length < 0.0)
            {
                // The start was moved past the raw end, so the event collapses at its former
                // visible end. Without trims, Start 100 and Length 50 moved to 170 would leave
                // Length -20; it becomes Start 150, Length 0.
                Start = previousVisibleEnd - LOffset;
                Length = 0.0;
            }
        }
    }
    // The old value is the raw Start, not the visible one; a pure trim leaves Start as it was, so
    // both are then equal.
    if (notify)
        notifyChange(resizeStartEdge || keepEnd ? StartEdgeResized : Moved, previousStart);
}

void PositionedEvent::setEnd(double position)
{
    const double previousVisibleEnd = getVisibleEnd();
    if (LimitSize)
        ROffset = std::clamp(Length - (position - Start), 0.0, std::max(Length - LOffset, 0.0));
    else
        Length = std::max(position - Start, 0.0);
    notifyChange(EndChanged, previousVisibleEnd);
}

void PositionedEvent::setLength(double length)
{
    if (length == 0.0 || length == Length)
        return;
    const double previousLength = Length;
    Length = length;
    notifyChange(LengthChanged, previousLength);
}

double PositionedEvent::getVisibleStart()
{
    return Start + LOffset;
}

double PositionedEvent::getVisibleLength()
{
    return Length - (ROffset + LOffset);
}

double PositionedEvent::getVisibleEnd()
{
    return getVisibleStart() + getVisibleLength();
}

void PositionedEvent::setLeftOffset(double offset)
{
    const double previousVisibleEnd = getVisibleEnd();
    offset = std::max(offset, 0.0);
    const double shift = offset - LOffset;
    LOffset = offset;
    Start -= shift;
    // Taking the shift from the right trim keeps the visible end until that trim is used up. Start
    // 100, Length 50, LOffset 10 and ROffset 15 show 110 to 135; offset 20 gives Start 90 and
    // ROffset 5 with the same span, offset 30 gives ROffset 0 and an end of 130.
    ROffset = std::max(ROffset - shift, 0.0);
    notifyChange(EndChanged, previousVisibleEnd);
}

void PositionedEvent::setRightOffset(double offset)
{
    // Neither clamped nor announced; notifyEndAndLength can tell the listeners afterwards.
    ROffset = offset;
}

void PositionedEvent::setVisibleLength(double length)
{
    // Trims are added because Length counts the hidden parts too: trims of 10 and 5 with a visible
    // length of 100 give 115.
    setLength(ROffset + LOffset + length);
}

double PositionedEvent::getEnd()
{
    return Start + Length;
}

// Event positions count from the visible start, not from Start; toEventPosition is the inverse.
double PositionedEvent::toTimelinePosition(double eventPosition)
{
    return getVisibleStart() + eventPosition;
}

double PositionedEvent::toEventPosition(double timelinePosition)
{
    return timelinePosition - getVisibleStart();
}

bool PositionedEvent::overlaps(PositionedEvent& other)
{
    return other.getVisibleStart() < getVisibleEnd() && getVisibleStart() < other.getVisibleEnd();
}

bool PositionedEvent::containsPosition(double position)
{
    return getVisibleStart() <= position && position < getVisibleEnd();
}

bool PositionedEvent::overlapsBlock(const vexolin::audioengine::AudioProcessBuffer& block)
{
    // The last sample lies count - 1 steps on: position 1000, 5 samples, rate 1 and factor 2 give
    // 1008.
    const double last = block.position + (block.validLength - 1) * block.rate * block.rateFactor;
    return containsPosition(block.position) || containsPosition(last);
}

void PositionedEvent::assignNewSessionEventId()
{
    SessionEventId = PositionedEventRegistry::getInstance().newSessionEventId();
}

// Copies the same five fields that isEqual compares; identifier, listeners and attached item stay
// with each event.
void PositionedEvent::copyPositionFrom(const PositionedEvent& other)
{
    Start = other.Start;
    Length = other.Length;
    LOffset = other.LOffset;
    ROffset = other.ROffset;
    LimitSize = other.LimitSize;
}

bool PositionedEvent::isEqual(const PositionedEvent& other)
{
    return Start == other.Start && Length == other.Length && LOffset == other.LOffset && ROffset == other.ROffset &&
           LimitSize == other.LimitSize;
}

void PositionedEvent::setSuspended(bool shouldSuspend)
{
    suspended = shouldSuspend;
}

void PositionedEvent::notifyChange(ChangeType type, double oldValue)
{
    changeSignal.emit(this, type, oldValue);
}

bool PositionedEvent::isSuspended() const
{
    return suspended;
}

void PositionedEvent::notifyEndAndLength()
{
    // The current values stand in for the old ones, so a listener cannot work out a difference
    // from them.
    notifyChange(EndChanged, getVisibleEnd());
    notifyChange(LengthChanged, Length);
}

PositionedEvent PositionedEvent::getOverlap(PositionedEvent& other)
{
    const double start = std::max(getVisibleStart(), other.getVisibleStart());
    // Spans 100 to 150 and 140 to 200 give start 140, length 10; with 180 to 200 the length is
    // -30. The event cannot be copied, so it must be returned as a temporary, built directly in
    // the caller's object.
    return PositionedEvent(start, std::min(getVisibleEnd(), other.getVisibleEnd()) - start);
}

lite::signals::Connection PositionedEvent::addListener(Listener listener)
{
    return changeSignal.connect(std::move(listener));
}

void PositionedEvent::setSessionEventId(const juce::String& id)
{
    SessionEventId = id;
    PositionedEventRegistry::getInstance().add(this);
}

void PositionedEvent::setAttachedComponent(IPositionedComponent* item)
{
    // A plain pointer that the event does not own or delete.
    attachedComponent = item;
}

IPositionedComponent* PositionedEvent::getAttachedComponent() const
{
    return attachedComponent;
}
