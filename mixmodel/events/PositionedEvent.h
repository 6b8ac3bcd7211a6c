#pragma once

#include "foundation/signals/Signal.h"
#include "mixmodel/events/XMLConstructorInterface.h"

#include <boost/function.hpp>

#include <string>

namespace boost::serialization
{
class access;
}

class IPositionedComponent;
namespace vexolin::audioengine
{
class AudioProcessBuffer;
}

// Anything placed on the mix time line. Positions and lengths are in sample frames at the engine
// rate. The content spans Start … Start + Length; LOffset and ROffset trim it on either side, and
// what remains is the visible span that the editor shows and the engine plays. Every change of the
// placement is announced through the change signal, synchronously, on the message thread.
class PositionedEvent : public XMLConstructorInterface
{
public:
    enum ChangeType
    {
        Moved = 0,
        StartEdgeResized = 1,
        EndChanged = 2,
        LengthChanged = 3,
        Deleted = 5,
    };
    using ChangeSignal = lite::signals::Signal<void(PositionedEvent*, ChangeType, double)>;
    using Listener = boost::function<void(PositionedEvent*, ChangeType, double)>;

    // With limitSize the content has a fixed extent: edges only trim it, never extend it.
    explicit PositionedEvent(bool limitSize);
    // Sends Deleted (old value 0) to the listeners, then leaves the registry.
    ~PositionedEvent() override;

    PositionedEvent(const PositionedEvent&) = delete;
    PositionedEvent& operator=(const PositionedEvent&) = delete;

    // The plain event has no stream form: reading fails and writing writes nothing.
    bool readFromStream(std::iostream& stream, unsigned flags) override;
    void writeToStream(std::iostream& stream, unsigned flags) override;
    juce::String getTypeName() override;
    // Registers the event under a new identifier on the first call.
    juce::String getSessionEventId() override;

    // Moves the visible start to position; with resizeStartEdge the start edge trims or (without
    // LimitSize) extends the content instead; with keepEnd the raw end stays where it was.
    virtual void setStart(double position, bool resizeStartEdge, bool keepEnd, bool notify);
    // Places the visible end: trims the right side when size-limited, else sets Length.
    virtual void setEnd(double position);
    // Ignores 0 and the current length.
    virtual void setLength(double length);
    virtual double getVisibleStart();
    virtual double getVisibleLength();
    virtual double getVisibleEnd();
    // Shifts the content under a fixed visible start; a negative offset counts as 0.
    virtual void setLeftOffset(double offset);
    virtual void setRightOffset(double offset);
    virtual void setVisibleLength(double length);
    // The raw end: Start + Length.
    virtual double getEnd();
    virtual double toTimelinePosition(double eventPosition);
    virtual double toEventPosition(double timelinePosition);
    // Events that only touch do not overlap.
    virtual bool overlaps(PositionedEvent& other);
    // Visible start <= position < visible end.
    bool containsPosition(double position);
    // The block's first or last sample position (position + (count - 1) x rate x rateFactor)
    // lies in the visible span.
    bool overlapsBlock(const vexolin::audioengine::AudioProcessBuffer& block);
    // A fresh identifier; the registry is not touched.
    virtual void assignNewSessionEventId();
    virtual void copyPositionFrom(const PositionedEvent& other);
    virtual bool isEqual(const PositionedEvent& other);
    virtual void setSuspended(bool shouldSuspend);
    virtual void notifyChange(ChangeType type, double oldValue);

    bool isSuspended() const;
    // Sends EndChanged and LengthChanged with the current values, so every listener re-reads.
    void notifyEndAndLength();
    // A size-limited event over the common visible span (negative length when apart).
    PositionedEvent getOverlap(PositionedEvent& other);
    // Listeners run in connection order.
    lite::signals::Connection addListener(Listener listener);
    // Stores the identifier and registers the event.
    void setSessionEventId(const juce::String& id);

    void setAttachedComponent(IPositionedComponent* item);
    IPositionedComponent* getAttachedComponent() const;

    double getStart() const { return Start; }
    double getLength() const { return Length; }
    double getLeftOffset() const { return LOffset; }
    double getRightOffset() const { return ROffset; }
    bool isSizeLimited() const { return LimitSize; }

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    double Start = 0.0;
    double Length = 0.0;
    double LOffset = 0.0;
    double ROffset = 0.0;
    bool LimitSize;

private:
    PositionedEvent(double start, double length);

    ChangeSignal changeSignal;
    bool suspended = false;
    IPositionedComponent* attachedComponent = nullptr;
    juce::String SessionEventId;
};
