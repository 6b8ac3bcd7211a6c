#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ChannelLayoutComponent;
class PositionedComponent;

// One lane of blocks: lane 1 of a channel layout holds its track blocks, lane 2 inside a track block
// holds that track's transition and tool blocks. The blocks are the lane's child components and the
// lane deletes them. Inside a track block the lane shows the edge-resize cursors near the block's
// edges.
//
// A lane is the drop target for items dragged from the computer library (tracks on lane 1, tools
// and transitions on lane 2). While a drag is over it, the dragged items are real blocks on the
// timeline (preview blocks, several tracks laid end to end one sample apart) that follow the mouse
// through the layout's drag engine; the drop keeps those that can stay where they are, as one undo
// step, and takes the others away with their events; leaving the lane takes every preview away and
// the undo history is as before the drag. Message thread only.
class ChannelComponent : public juce::Component, public juce::DragAndDropTarget
{
public:
    // laneNumber: 1 or 2; layout: the channel layout the lane belongs to (not owned), or null.
    ChannelComponent(int laneNumber, ChannelLayoutComponent* layout);
    ~ChannelComponent() override;

    int getLaneNumber() const { return laneNumber; }
    // The lane to the front of its parent, then every block of the kind (IPositionedComponent::Type).
    void bringTypeToFront(int type);
    void clearBlocks();
    // Whether the lane takes drops at all (true from construction).
    void setAcceptsDrops(bool accepts) { acceptsDrops = accepts; }

    // Every block recomputes its bounds.
    void resized() override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;

    // juce::DragAndDropTarget: the description is the source details' text.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    // Inside a track block of an editable layout: the edge-resize cursors within 6 pixels of the
    // lane's edges, the dragging hand while the block is dragged as a selected track, else normal.
    void updateMouseCursor(const juce::MouseEvent& e);
    // A preview block for one dragged item at lane pixel x (its creation recorded for undo), or null.
    PositionedComponent* createDroppedBlock(const juce::String& description, int x, int y);
    void commitDroppedBlock(PositionedComponent* block);
    void discardDroppedBlock(PositionedComponent* block);
    // The preview blocks laid end to end after the first, for every further item of the drag.
    void addFurtherPreviews(const juce::XmlElement& root, int x, int y);
    // The start of a block dropped at lane pixel x.
    double dropStart(PositionedComponent& block, int x);
    // A tool or transition is cut to a tenth of the smaller of the lane's and its parent's widths.
    void limitDroppedLength(PositionedComponent& block);
    // Forgets the current drag's previews; a tentative mix made for it is deleted again (undoDrag).
    void endPreview(bool undoDrag);

    const int laneNumber;
    ChannelLayoutComponent* const layout;
    PositionedComponent* previewBlock = nullptr;
    std::vector<PositionedComponent*> previewBlocks; // owned by the lane until committed
    int dropX = 0;
    bool acceptsDrops = true;
    bool createdNewMix = false;
    bool creationsRecorded = false; // the current drag's creations are the last undo transaction
};

// The nearest ancestor of the component that is a lane (a block), or null.
ChannelComponent* findEnclosingLane(const juce::Component* component);
PositionedComponent* findEnclosingBlock(const juce::Component* component);
// updateBounds on every block of the lane.
void updateChildBlocks(juce::Component& lane);
