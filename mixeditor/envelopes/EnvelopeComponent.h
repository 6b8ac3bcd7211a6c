#pragma once

#include "app/widgets/AggTextLabel.h"
#include "app/widgets/StopWatch.h"
#include "mixeditor/envelopes/EnvelopeMapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class Envelope;
class EnvelopeNode;
class IEnvelopeEditListener;
class PositionedComponent;

// Draws one envelope over the body of a timeline block as a polyline with a node per point, and
// edits it with the mouse: drag a segment (its end points move up or down) or a node, double-click
// the line to add a point, double-click a node to remove it. Every gesture is one undo transaction:
// the owning block (the PositionedComponent around the editor) records the state before it and
// after it, and the listener is told when the edit starts, changes and ends.
// The editor never owns the envelope. Message thread only.
class EnvelopeComponent : public juce::Component,
                          public juce::ComponentListener,
                          public juce::ChangeBroadcaster,
                          public juce::ChangeListener
{
public:
    EnvelopeComponent(IEnvelopeEditListener& listener, Envelope* envelope, juce::Colour colour, bool extendToEnd,
                      double dragScale);
    ~EnvelopeComponent() override;

    Envelope* getEnvelope() const { return envelope; }
    void setEnvelope(Envelope* newEnvelope);
    // The position range that the width shows, in the envelope's own unit.
    void setRange(double start, double end);
    double getRangeStart() const { return rangeStart; }
    double getRangeEnd() const { return rangeEnd; }
    void setEnvelopeColour(juce::Colour newColour);
    // Takes the range end, and the width and the parent's height below its own y.
    void setWidthAndRangeEnd(int width, int end);
    EnvelopeMapping getMapping() const;

    void rebuildNodes();
    void placeNodes();
    EnvelopeNode* findNode(int index);
    bool isEditing() const { return editing; }
    AggTextLabel& getValueLabel() { return valueLabel; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void enablementChanged() override;
    bool hitTest(int x, int y) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // Keeps the value label readable while the block it is registered on starts left of the view.
    void componentMovedOrResized(juce::Component& block, bool wasMoved, bool wasResized) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    // The gestures of a node.
    void nodeHovered(EnvelopeNode& node, bool isOver);
    void nodePressed(EnvelopeNode& node, const juce::MouseEvent& e);
    void nodeDragged(EnvelopeNode& node, const juce::MouseEvent& e);
    void nodeReleased(EnvelopeNode& node, const juce::MouseEvent& e);
    // Refused by the envelope for its first point and its last remaining one; the edit still ends.
    void removeNode(EnvelopeNode& node);

protected:
    // Puts the system pointer on the curve at the position.
    void movePointerToCurve(double position);

private:
    struct DragAnchor
    {
        double originalPosition = 0.0;
        double lastPosition = 0.0;
        double drift = 0.0;
    };

    PositionedComponent* getOwningBlock() const;
    void placeNode(EnvelopeNode& node);
    void showValueText(const juce::String& text);
    // The label shows the value of the node's point.
    void showValueOfNode(const EnvelopeNode& node);
    void showValueAtPixel(double x);
    void startPointEdit(const std::vector<int>& indices);
    void beginNodeDrag(EnvelopeNode* node, const juce::MouseEvent& e);
    void dragNode(EnvelopeNode* node, const juce::MouseEvent& e, bool segment, bool leading);
    void followWithView(double step);
    void endNodeDrag(EnvelopeNode* node);
    // Ends the drags of the pressed nodes; the edit stays open.
    void endPressedNodes();
    void finishPointEdit();
    void relayout();

    IEnvelopeEditListener& listener;
    Envelope* envelope = nullptr;
    juce::Colour colour;
    AggTextLabel valueLabel{"Value"};
    bool extendToEnd = false;
    double dragScale = 1.0;
    double rangeStart = 0.0;
    double rangeEnd = 100.0;
    std::vector<std::unique_ptr<EnvelopeNode>> nodes;
    juce::Path hitPath;
    bool dragStarted = false;
    // Set from a press that began an edit until the edit is finished.
    bool pointEditOpen = false;
    EnvelopeNode* firstNode = nullptr;
    EnvelopeNode* secondNode = nullptr;
    int dragStartX = 0;
    bool editing = false;
    std::map<int, DragAnchor> dragAnchors;
    std::unique_ptr<StopWatch> pressTimer;
};
