// The envelope editor's gestures. A press opens the edit (the owning block records the state before
// it), the drag moves points, and the release, or a double-click that adds or removes a point,
// finishes it (the state after, then a new undo transaction): one transaction per gesture.
#include "mixeditor/envelopes/EnvelopeComponent.h"

#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixmodel/envelopes/Envelope.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>

namespace
{
// A press shorter than this is a click: its release leaves the pointer where it is.
constexpr int pressSettleMs = 100;
// The value of a node's point at the press, kept as a property of the node. dragNode() adds the
// whole mouse movement to it, so rounding does not build up over a drag.
const juce::Identifier valueOffset{"valueOffset"};
} // namespace

void EnvelopeComponent::mouseEnter(const juce::MouseEvent&)
{
    if (envelope != nullptr)
        valueLabel.setVisible(true);
}

void EnvelopeComponent::mouseExit(const juce::MouseEvent&)
{
    valueLabel.setVisible(false);
}

void EnvelopeComponent::mouseMove(const juce::MouseEvent& e)
{
    showValueAtPixel(e.x);
}

void EnvelopeComponent::mouseDown(const juce::MouseEvent& e)
{
    dragStarted = false;
    const EnvelopeMapping mapping = getMapping();
    if (envelope == nullptr || !mapping.isUsable())
        return;
    // With no point before the mouse both nodes are null. The edit still opens with an empty list,
    // and the release closes it.
    const int index = envelope->findPointBefore(mapping.positionAt(e.x));
    firstNode = findNode(index);
    // Right of the last point there is no second node, so the drag moves that point alone; a
    // stepped segment has only its first point's value.
    secondNode = firstNode != nullptr && !envelope->isStepped() ? findNode(index + 1) : nullptr;
    std::vector<int> indices;
    for (auto* node : {firstNode, secondNode})
        if (node != nullptr)
            indices.push_back(node->getIndex());
    // Comes before the drags begin, so that the block records its state while the points are
    // unchanged.
    startPointEdit(indices);
    beginNodeDrag(firstNode, e);
    beginNodeDrag(secondNode, e);
    // Lets the drag distance go on growing when the pointer would stop at the screen edge.
    e.source.enableUnboundedMouseMovement(true);
    if (pressTimer == nullptr)
        pressTimer = std::make_unique<StopWatch>();
    // Restarted by this press; mouseUp() takes a timer that still runs as a click.
    pressTimer->startTimer(pressSettleMs);
}

void EnvelopeComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (!pointEditOpen)
        return;
    if (!dragStarted)
    {
        dragStarted = true;
        setMouseCursor(juce::MouseCursor::NoCursor);
    }
    // Both nodes get the same mouse distance on top of their own start values, so the segment
    // moves as a whole. Only the first one leads, otherwise the view would scroll twice per event.
    dragNode(firstNode, e, true, true);
    dragNode(secondNode, e, true, false);
    const int labelX = std::max(firstNode != nullptr ? firstNode->getRight() : 0, e.x);
    juce::String text;
    showValueText(envelope->getValueTextAt(text, getMapping().positionAt(labelX)));
}

// Ends every press that began an edit, also a click or one released before the press settled: the
// edit must not stay open. Only a settled drag puts the pointer back on the curve.
void EnvelopeComponent::mouseUp(const juce::MouseEvent& e)
{
    e.source.enableUnboundedMouseMovement(false);
    if (pointEditOpen)
    {
        const bool settledDrag = dragStarted && pressTimer != nullptr && !pressTimer->isTimerRunning();
        // The points get their final values while the edit is open; finishPointEdit() then records
        // the state after it. The other order would leave them out of that state.
        endPressedNodes();
        finishPointEdit();
        if (settledDrag)
            movePointerToCurve(getMapping().positionAt(e.getScreenX() - getScreenX()));
    }
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void EnvelopeComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    const EnvelopeMapping mapping = getMapping();
    if (envelope == nullptr || !mapping.isUsable() || !e.mods.isLeftButtonDown())
        return;
    const double position = mapping.positionAt(e.x);
    // Has to come before editing is set, because ending a drag clears that flag.
    endPressedNodes();
    // The point does not exist yet, hence the index -1; the end call carries the real one, or the
    // negative result if the envelope refused the point.
    listener.envelopeEditStarted(this, -1, position);
    editing = true;
    // An edit left open by the press is used again, so the state before the gesture is recorded
    // once.
    if (!pointEditOpen)
        startPointEdit({});
    // At the curve's own value there, so the line keeps its shape.
    const int index = envelope->addPoint(position, envelope->getValueAt(position));
    if (index >= 0)
    {
        // A point inserted between others raises the index of the later ones, so the nodes are
        // made anew to match.
        rebuildNodes();
        relayout();
    }
    finishPointEdit();
    listener.envelopeEditEnded(this, index);
    editing = false;
}

void EnvelopeComponent::nodeHovered(EnvelopeNode& node, bool isOver)
{
    node.setHovered(isOver);
    valueLabel.setVisible(isOver);
    if (!isOver || envelope == nullptr)
        return;
    showValueOfNode(node);
}

void EnvelopeComponent::showValueOfNode(const EnvelopeNode& node)
{
    double position = 0.0;
    double value = 0.0;
    envelope->getPoint(node.getIndex(), position, value);
    juce::String text;
    showValueText(envelope->getValueText(text, value));
}

void EnvelopeComponent::nodePressed(EnvelopeNode& node, const juce::MouseEvent& e)
{
    if (envelope == nullptr || !getMapping().isUsable())
        return;
    node.setMouseCursor(juce::MouseCursor::NoCursor);
    e.source.enableUnboundedMouseMovement(true);
    startPointEdit({node.getIndex()});
    // A single node uses the same two fields as a segment, with the second empty, so
    // endPressedNodes() can end either kind of drag.
    firstNode = &node;
    secondNode = nullptr;
    beginNodeDrag(&node, e);
}

void EnvelopeComponent::nodeDragged(EnvelopeNode& node, const juce::MouseEvent& e)
{
    // Ignores drags that arrive after the press was ended, for instance by a removal, which clears
    // firstNode.
    if (!pointEditOpen || firstNode != &node)
        return;
    dragNode(&node, e, false, true);
    showValueOfNode(node);
}

void EnvelopeComponent::nodeReleased(EnvelopeNode& node, const juce::MouseEvent& e)
{
    e.source.enableUnboundedMouseMovement(false);
    node.setMouseCursor(juce::MouseCursor::NormalCursor);
    if (!pointEditOpen)
        return;
    endPressedNodes();
    finishPointEdit();
    double position = 0.0;
    double value = 0.0;
    // Read after the edit has ended, so the pointer goes to where the envelope left the point.
    envelope->getPoint(node.getIndex(), position, value);
    movePointerToCurve(position);
}

void EnvelopeComponent::removeNode(EnvelopeNode& node)
{
    if (envelope == nullptr)
        return;
    const int index = node.getIndex(); // the node goes with the rebuild below
    double position = 0.0;
    double value = 0.0;
    // Read before the removal, because the listener is told the position and value once the point
    // is gone.
    envelope->getPoint(index, position, value);
    endPressedNodes();
    listener.envelopeEditStarted(this, index, position);
    editing = true;
    // With an edit already open only the index is announced; starting another would record the
    // block's state a second time in the middle of the gesture.
    if (pointEditOpen)
        envelope->pointsEdited(&index, 1);
    else
        startPointEdit({index});
    if (envelope->removePoint(index))
    {
        listener.envelopePointChanged(this, index, position, value);
        rebuildNodes();
        relayout();
    }
    // Runs for a refused removal too, so the edit and its undo transaction are closed either way.
    finishPointEdit();
    listener.envelopeEditEnded(this, index);
    editing = false;
}

// Needs an envelope, which the callers check. The block is asked first, with false for the state
// before the edit; finishPointEdit() passes true for the state after it. Without an owning block
// the edit opens all the same.
void EnvelopeComponent::startPointEdit(const std::vector<int>& indices)
{
    if (auto* block = getOwningBlock())
        block->beginEditAction(false);
    envelope->pointsEdited(indices.data(), static_cast<int>(indices.size()));
    pointEditOpen = true;
}

void EnvelopeComponent::beginNodeDrag(EnvelopeNode* node, const juce::MouseEvent& e)
{
    if (node == nullptr)
        return;
    double position = 0.0;
    double value = 0.0;
    envelope->getPoint(node->getIndex(), position, value);
    node->getProperties().set(valueOffset, value);
    listener.envelopeEditStarted(this, node->getIndex(), position);
    editing = true;
    // Keyed by point index, so the two ends of a segment keep separate drifts.
    dragAnchors[node->getIndex()] = {position, position, 0.0};
    // The event may come from a node, so the press is converted to the editor's coordinates.
    dragStartX = e.getEventRelativeTo(this).getMouseDownX();
}

// The point follows the mouse in value; in position only for a node drag. The envelope may move
// points by itself when a value changes (a tempo curve moves later points): that shift, the drift,
// is carried into the requested position so the point stays where the envelope put it.
void EnvelopeComponent::dragNode(EnvelopeNode* node, const juce::MouseEvent& e, bool segment, bool leading)
{
    if (node == nullptr)
        return;
    const EnvelopeMapping mapping = getMapping();
    const auto local = e.getEventRelativeTo(this);
    const int x = std::clamp(dragStartX + local.getDistanceFromDragStartX(), 0, mapping.width - 1);
    // Limited to one editor height, which is a value change of 1. At height 101 and a scale of
    // 0.5, a drag of 40 px up gives -20 and so a change of 0.2.
    const double dy = std::clamp(local.getDistanceFromDragStartY() * dragScale, 1.0 - mapping.height,
                                 mapping.height - 1.0);
    const int index = node->getIndex();
    DragAnchor& anchor = dragAnchors[index];
    // Adds the distance between two mouse positions instead of taking the position under the
    // mouse, so a node gripped off its centre does not jump.
    const double requested = segment ? anchor.originalPosition
                                     : anchor.originalPosition + mapping.positionAt(x) - mapping.positionAt(dragStartX);
    double newValue = static_cast<double>(node->getProperties()[valueOffset]) + mapping.valueChange(dy);

    double current = 0.0;
    double ignored = 0.0;
    envelope->getPoint(index, current, ignored);
    // First sets the value with the position left alone, which brings out any shift the envelope
    // makes by itself. If the point was left at 40 and now stands at 42, step and drift are 2: a
    // segment drag then targets 42, and a node drag that asks for 45 targets 47.
    envelope->movePoint(index, current, newValue);
    current = std::min(current, rangeEnd);
    const double step = current - anchor.lastPosition;
    anchor.drift += step;
    double target = requested + anchor.drift;
    envelope->movePoint(index, target, newValue);
    target = std::min(target, rangeEnd);
    // Stored after the envelope and the range end had their say, so the next step measures only
    // what the envelope moved since.
    anchor.lastPosition = target;

    listener.envelopePointChanged(this, index, target, newValue);
    if (leading)
        followWithView(step);
    // Places just this node, without a full layout; paint() takes the line from its new centre.
    node->setTopLeftPosition(mapping.nodeTopLeft(target, newValue));
    node->setOutOfRange(newValue < 0.0 || newValue > 1.0);
    repaint();
}

// Scrolls the view by the drift of the dragged point, within the mix.
void EnvelopeComponent::followWithView(double step)
{
    auto* converter = listener.getViewConverter(this);
    if (converter == nullptr)
        return;
    double totalStart = 0.0, totalEnd = 0.0, visibleStart = 0.0, visibleEnd = 0.0;
    converter->getTotalRange(totalStart, totalEnd);
    converter->getVisibleRange(visibleStart, visibleEnd);
    // The visible length stays the same. With a mix of 0 to 100 and a view of 10 to 30, a step of
    // -15 is cut to -10 and one of 80 to 70. A view already past the end is not pushed further.
    const double shift = std::min(std::max(step, totalStart - visibleStart), std::max(totalEnd - visibleEnd, 0.0));
    converter->setVisibleRange(visibleStart + shift, visibleEnd + shift);
}

void EnvelopeComponent::endNodeDrag(EnvelopeNode* node)
{
    if (node == nullptr)
        return;
    double position = 0.0;
    double value = 0.0;
    envelope->getPoint(node->getIndex(), position, value);
    envelope->setPoint(node->getIndex(), position, value);
    listener.envelopeEditEnded(this, node->getIndex());
    editing = false;
    // Asynchronous in JUCE: listeners hear of it after the current mouse event, and the sends for
    // both ends of a segment merge into one callback.
    sendChangeMessage();
}

void EnvelopeComponent::endPressedNodes()
{
    endNodeDrag(firstNode);
    endNodeDrag(secondNode);
    firstNode = secondNode = nullptr;
    // The anchors belong to point indices, which an added or removed point may shift, so none may
    // outlast the gesture.
    dragAnchors.clear();
}

// Does nothing without an open edit, so a gesture is closed once even if both a release and a
// double-click get here. The state after the edit is recorded before the new transaction begins,
// which keeps it in the same undo step as the state before.
void EnvelopeComponent::finishPointEdit()
{
    if (!pointEditOpen)
        return;
    pointEditOpen = false;
    envelope->endEdit();
    hitPath.clear();
    if (auto* block = getOwningBlock())
        block->beginEditAction(true);
    JuceUndoManager::getInstance()->beginNewTransaction({});
}

void EnvelopeComponent::movePointerToCurve(double position)
{
    const EnvelopeMapping mapping = getMapping();
    if (envelope == nullptr || !mapping.isUsable())
        return;
    // pixelOf() limits the value to 0 .. 1, so for a curve running at 1.3 the pointer lands on the
    // top border instead of above the editor.
    const auto pixel = mapping.pixelOf(position, envelope->getValueAt(position));
    juce::Desktop::setMousePosition(localPointToGlobal(pixel));
}
