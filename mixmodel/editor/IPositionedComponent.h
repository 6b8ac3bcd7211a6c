#pragma once

#include <iostream>

class PositionedEvent;

// The mix editor's timeline item that shows one event. The item attaches itself to its event
// (PositionedEvent::setAttachedComponent) and detaches in its destructor.
class IPositionedComponent
{
public:
    // Kinds of item, one bit each; a tool-bar button holding one is on while it is the editor's
    // current tool kind.
    enum Type
    {
        trackItem = 1,
        transitionItem = 2,
        fxItem = 4,
        filterItem = 8,
        eqItem = 16,
        reverseItem = 32,
        loopItem = 64,
        ignoreItem = 128,
        cueItem = 256,
        markerItem = 512,
    };

    virtual ~IPositionedComponent() = default;

    virtual int getType() const = 0;
    virtual PositionedEvent* getPositionedEvent() const = 0;
    // Re-reads the shown event from the stream while it and its enclosing item's event are
    // suspended, prepares it again when it is an audio process, and places the item again.
    virtual void restoreEventFromStream(std::iostream& stream, unsigned flags) = 0;
    // Whether the layout must announce a change after an edit of the given kind.
    virtual bool needsLayoutChangedAfterEdit(int editKind) const = 0;
    // Brings the item and the blocks it carries in line with the snapshot's placement, before the
    // event itself is restored.
    virtual void applySnapshot(PositionedEvent& snapshot) = 0;
};
