/*
 * Mirrors the envelope's points as a list of node components, where nodes[i] stands for point i,
 * and lays them out over the editor's pixels. Changes of envelope, range end, enablement or a
 * received change message lead to a resize or to relayout(), which both run resized(): it rebuilds
 * the nodes when their number no longer fits the envelope and places them through the
 * EnvelopeMapping of the current size and range. The stroke used for hit testing is dropped there
 * and filled again by the next paint. The value label shows text for the pixel under the mouse.
 */
#include "mixeditor/envelopes/EnvelopeComponent.h"

#include "app/lookandfeel/Shades.h"
#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixmodel/envelopes/Envelope.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>

namespace
{
constexpr int labelInset = 4;
constexpr int labelHeight = 12;
} // namespace

EnvelopeComponent::EnvelopeComponent(IEnvelopeEditListener& editListener, Envelope* edited, juce::Colour lineColour,
                                     bool extendLineToEnd, double verticalDragScale)
    : listener(editListener), envelope(edited), colour(lineColour), extendToEnd(extendLineToEnd),
      dragScale(verticalDragScale)
{
    valueLabel.setFont(juce::Font(getDefaultFontHeight()));
    valueLabel.setJustificationType(juce::Justification::centredLeft);
    valueLabel.setColour(juce::Label::textColourId, darkShadeColour(colour, 1));
    valueLabel.setEditable(false);
    valueLabel.setInterceptsMouseClicks(false, false);
    // Added hidden, and it lets mouse events through, so the editor below still gets hovers and
    // drags at the label's place.
    addChildComponent(valueLabel);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    rebuildNodes();
    // The nodes exist by now but have no place; this first size runs resized(), which gives them
    // one.
    setBounds(0, 0, 100, 100);
}

// Defined here, where EnvelopeNode is a complete type, as the unique_ptrs in nodes need for
// deletion.
EnvelopeComponent::~EnvelopeComponent() = default;

void EnvelopeComponent::setEnvelope(Envelope* newEnvelope)
{
    envelope = newEnvelope;
    rebuildNodes();
    relayout();
}

// Stores the values only: nodes and line keep their pixels until the next layout.
void EnvelopeComponent::setRange(double start, double end)
{
    rangeStart = start;
    rangeEnd = end;
}

void EnvelopeComponent::setEnvelopeColour(juce::Colour newColour)
{
    colour = newColour;
    valueLabel.setColour(juce::Label::textColourId, darkShadeColour(colour, 1));
    for (auto& node : nodes)
        node->setColour(colour);
    repaint();
}

// The range follows the end even when the size stays: a clip whose untrimmed length changed but
// still spans the same pixels would otherwise be drawn over its old length.
void EnvelopeComponent::setWidthAndRangeEnd(int width, int end)
{
    const int height = getParentHeight() - getY();
    const bool rangeChanged = rangeEnd != end;
    rangeEnd = end;
    if (width != getWidth() || height != getHeight())
        setBounds(getX(), getY(), width, height);
    else if (rangeChanged)
        relayout();
}

EnvelopeMapping EnvelopeComponent::getMapping() const
{
    return {getWidth(), getHeight(), rangeStart, rangeEnd};
}

PositionedComponent* EnvelopeComponent::getOwningBlock() const
{
    return findParentComponentOfClass<PositionedComponent>();
}

void EnvelopeComponent::rebuildNodes()
{
    nodes.clear();
    const int count = envelope != nullptr ? envelope->getNumPoints() : 0;
    for (int index = 0; index < count; ++index)
        addAndMakeVisible(*nodes.emplace_back(std::make_unique<EnvelopeNode>(*this, index, colour)));
    // Synchronous, so listeners run before this method returns and must cope with nodes that are
    // not placed yet.
    if (isEnabled())
        sendSynchronousChangeMessage();
}

void EnvelopeComponent::placeNodes()
{
    for (auto& node : nodes)
        placeNode(*node);
}

// The flag keeps what the pixel loses: a value of 1.3 is placed at the top border like 1.0, and
// paint() dashes the lines at such a node.
void EnvelopeComponent::placeNode(EnvelopeNode& node)
{
    const EnvelopeMapping mapping = getMapping();
    node.setVisible(envelope != nullptr && mapping.isUsable());
    if (!node.isVisible())
        return;
    double position = 0.0;
    double value = 0.0;
    envelope->getPoint(node.getIndex(), position, value);
    node.setTopLeftPosition(mapping.nodeTopLeft(position, value));
    node.setOutOfRange(value < 0.0 || value > 1.0);
}

// Null for an index outside the list, so callers can pass a failed search or the index after the
// last point.
EnvelopeNode* EnvelopeComponent::findNode(int index)
{
    return index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(index)].get() : nullptr;
}

void EnvelopeComponent::relayout()
{
    resized();
    repaint();
}

void EnvelopeComponent::resized()
{
    hitPath.clear();
    // Points may have been added or removed since the last layout; with an equal count, placing
    // the nodes is enough.
    if (envelope != nullptr && static_cast<int>(nodes.size()) != envelope->getNumPoints())
        rebuildNodes();
    placeNodes();
    valueLabel.setSize(getWidth(), labelHeight);
}

void EnvelopeComponent::enablementChanged()
{
    valueLabel.setVisible(isEnabled());
    rebuildNodes();
    relayout();
}

void EnvelopeComponent::componentMovedOrResized(juce::Component& block, bool, bool)
{
    // A block at x -30 with the editor at x 0 in it puts the label at 4 + 30 = 34, which is 4 px
    // inside the view.
    valueLabel.setBounds(labelInset + std::max(0, -block.getX()) + std::max(0, -getX()), labelInset, getWidth(),
                         labelHeight);
}

void EnvelopeComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    relayout();
}

void EnvelopeComponent::showValueText(const juce::String& text)
{
    valueLabel.setText(text, juce::dontSendNotification);
}

void EnvelopeComponent::showValueAtPixel(double x)
{
    const EnvelopeMapping mapping = getMapping();
    if (envelope == nullptr || !mapping.isUsable())
        return;
    double position = mapping.positionAt(x);
    if (envelope->isStepped())
    {
        // A stepped envelope holds its value up to the next point, so the text is taken at the
        // position of the point before the mouse.
        if (const int index = envelope->findPointBefore(position); index >= 0)
        {
            double value = 0.0;
            envelope->getPoint(index, position, value);
        }
    }
    juce::String text;
    showValueText(envelope->getValueTextAt(text, position));
}
