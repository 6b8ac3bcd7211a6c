#pragma once

#include "app/widgets/ButtonListenerHandler.h"
#include "foundation/signals/ScopedConnection.h"
#include "mixeditor/timeline/BlockLayout.h"
#include "mixeditor/timeline/GridLine.h"
#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/events/PositionedEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class AggTextLabel;
class ISequencerComponent;
class StatePositionedEventUndoableAction;
class PopupMenuLookAndFeel;

// A block of the timeline: shows one PositionedEvent inside a lane of a channel layout, with a title
// band at the top (headerHeight) and resize zones at both edges (edgeWidth). The block itself takes
// the mouse only in those zones; its body belongs to its children. A press, drag and release is one
// edit recorded as a before-and-after pair of undo steps. Every block is registered in
// PositionedComponentContainer from construction to destruction, and while it shows an event the
// event points back at it. Kinds are the IPositionedComponent::Type bits. Message thread only.
class PositionedComponent : public juce::Component,
                            public ButtonListenerHandler<PositionedComponent>,
                            public IPositionedComponent
{
public:
    // What a press started, by where it landed (getDragMode).
    enum DragMode
    {
        bodyDrag = 0,
        idle = 1,
        moveDrag = 2,
        selectedTrackDrag = 3,
        leftEdgeDrag = 4,
        rightEdgeDrag = 5,
    };

    PositionedComponent(const juce::String& name, BlockLayout* layout, PositionedEvent* event, juce::Colour colour,
                        int type, bool withMenuButton);
    ~PositionedComponent() override;

    // The event shown and its listener connection.
    void setPositionedEvent(PositionedEvent* shown);
    void connectToEvent(bool connect);
    bool isSelected() const { return selected; }
    bool isEditing() const { return editing; }
    bool isDetached() const { return detached; }
    void setDetached(bool isDetached) { detached = isDetached; }
    juce::Colour getBlockColour() const { return colour; }
    void setBlockColour(juce::Colour newColour);
    // Paints the block's own drawing as if its colour were `tint` and changes nothing else (no
    // repaint, no new header or menu look): a block on top draws this one under it in its colour.
    void paintInColour(juce::Graphics& g, juce::Colour tint);
    // Values that the layout and the blocks keep per block; an absent name reads (and becomes) 0.
    double getNamedValue(const juce::String& name) { return namedValues[name]; }
    void setNamedValue(const juce::String& name, double value) { namedValues[name] = value; }
    // What the last press started (DragMode); the keyboard moves of the layout set it too.
    int currentDragMode() const { return dragMode; }
    void setCurrentDragMode(int mode) { dragMode = mode; }
    BlockLayout* getLayout() const { return layout; }
    // The block that encloses this one (a tool's track block), or null.
    PositionedComponent* getOwner() const { return owner; }
    void setOwner(PositionedComponent* enclosing) { owner = enclosing; }
    // The blocks of this block's lane that the range would collide with, in lane order.
    std::vector<PositionedComponent*> getCollidingComponents(double start, double end);
    // The nearest enclosing sequencer, or null.
    ISequencerComponent* getSequencerComponent() const;
    // Places the title and the menu button where they stay readable while the block is partly
    // scrolled out of the layout.
    void layoutHeader();
    // Fills the block menu and shows it at the screen point; a chosen item goes to handlePopupMenuResult.
    void showPopupMenu(int screenX, int screenY);
    // Closes the edit that a press began: one undo transaction when the event changed, else the
    // changed flag as before the press. Nothing while a mouse button is down.
    void endEdit();

    // IPositionedComponent.
    int getType() const override { return type; }
    PositionedEvent* getPositionedEvent() const override { return event; }
    // Re-reads the event (and suspends the owner's) from the stream, prepares an audio event again,
    // then eventStateRestored.
    void restoreEventFromStream(std::iostream& stream, unsigned flags) override;
    // Whether the layout must announce a change after an undo step restored the event: true here.
    bool needsLayoutChangedAfterEdit(int editKind) const override;
    // Restores what the block itself keeps from the snapshot before the event is restored: nothing here.
    void applySnapshot(PositionedEvent& snapshot) override;

    // Hooks of the kinds, with the base behaviour.
    virtual void updateMouseCursor(const juce::MouseEvent& e);
    virtual void onLayoutSelectionChanged(const BlockLayout::Selection* selection);
    virtual void setSelected(bool isSelected);
    virtual void selectedStateChanged(bool isSelected);
    // Deleted forgets the event; any other change updates the bounds.
    virtual void eventChanged(PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue);
    virtual void updateBounds();
    // The grid lines that snapping uses; a track block gives its beat grid, other blocks none.
    virtual GridLines& getAttachedList();
    virtual void bringToFrontIfType(int kind);
    virtual void bringOwnTypeToFront();
    virtual void fillPopupMenu(juce::PopupMenu& menu);
    // The menu button's click: the menu opens 9 pixels right of the button.
    virtual void menuButtonClicked(juce::Button* button);
    virtual void handlePopupMenuResult(int id);
    // Moves the event (move), trims its start keeping the end (trimStart) or sets its end.
    virtual void applyDragPosition(double position, bool move, bool trimStart);
    virtual void dragStarted();
    virtual void dragFinished();
    virtual void aboutToDetach();
    virtual void attachedToTrack();
    virtual void eventStateRestored();
    virtual double eventToTimeline(double x);
    virtual double timelineToEvent(double x);
    virtual double getTimelineScale();
    virtual void notifyChildrenOfUndo();
    virtual bool overlapsComponent(PositionedComponent* other);
    // Takes the block off its lane; it stays registered and keeps its event.
    virtual void detachFromLane();
    virtual bool isMouseDown();
    virtual void setMouseDown(bool isDown);
    virtual bool hasChangedSinceEditBegan();
    // The lane to the front; a track block itself, any other kind every block of its kind on the lane.
    virtual void bringToFront(bool ignored);
    virtual void setBlockEffect(juce::ImageEffectFilter* filter);
    // Records the event's state now as the before (false) or after (true) half of the edit.
    virtual void beginEditAction(bool afterSide);
    virtual bool collidesWith(PositionedComponent* other, double start, double end);
    virtual bool canBePlacedAt(double start, double end);
    virtual bool overlapsRange(double start, double end, PositionedComponent* other);
    // The common part of the range and the event, (0, 0) when they do not overlap.
    virtual std::pair<double, double> getOverlap(double start, double end, PositionedComponent* other);
    virtual bool canBePlacedHere();
    // Starts one sample after the other block (after) or ends one sample before it.
    virtual void abutTo(PositionedComponent* other, bool after);
    // Finds the event again by its session id after an undo step re-created it (attach), or lets go.
    virtual void reattachToEvent(bool attach);
    virtual int getDragMode(const juce::MouseEvent& e);

    // JUCE callbacks.
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    static constexpr int edgeWidth = 7;
    static constexpr int headerHeight = 17;

protected:
    AggTextLabel* getTitleLabel() const { return titleLabel.get(); }
    juce::ImageButton* getMenuButton() const { return menuButton.get(); }
    // One half of the edit's undo step for the event (mode: before or after the edit), not yet captured.
    virtual StatePositionedEventUndoableAction* makeEditAction(int mode);
    // Subclasses that must not overlap further kinds widen it (the skip tool adds loops).
    void addToCollisionMask(int kinds) { collisionMask |= kinds; }

private:
    bool inRightEdge(int x) const { return getWidth() - x < edgeWidth; }
    bool inLeftEdge(int x) const { return x < edgeWidth; }
    bool inHeader(int y) const { return y < headerHeight; }
    void colourHeader();
    // Clears the event's pointer back at this block.
    void letGoOfEvent();
    // This block when it sits on a lane, else its twin when that does, else null.
    PositionedComponent* findDragBlock();

    const int type;
    int collisionMask;
    BlockLayout* layout;
    lite::signals::ScopedConnection selectionConnection;
    PositionedEvent* event = nullptr;
    juce::String sessionId;
    lite::signals::ScopedConnection eventConnection;
    bool listening = false; // connected to the event, which then tells of its deletion
    PositionedComponent* owner = nullptr;
    std::unique_ptr<AggTextLabel> titleLabel;
    juce::Colour colour;
    int dragMode = idle;
    bool selected = false;
    bool pressed = false;
    bool editing = false;
    bool detached = false;
    GridLines attachedList;
    std::unique_ptr<PopupMenuLookAndFeel> menuLookAndFeel; // made for the first menu, again after a colour change
    std::unique_ptr<juce::ImageButton> menuButton;
    StatePositionedEventUndoableAction* editAction = nullptr; // owned by the undo manager
    std::map<juce::String, double> namedValues;
};

// The order of blocks on a lane: by their events' visible start, equal starts comparing false (the
// layout's sort is stable). A block without an event is never before another.
bool compareBlockStarts(const PositionedComponent* a, const PositionedComponent* b);
