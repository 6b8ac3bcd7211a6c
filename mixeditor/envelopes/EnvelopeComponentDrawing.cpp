// The envelope editor's line: drawn solid between nodes in range, dashed to a node drawn on the
// border, and kept as an 8 px wide stroke for the hit test.
#include "mixeditor/envelopes/EnvelopeComponent.h"

#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixmodel/envelopes/Envelope.h"

namespace
{
constexpr float lineWidth = 1.5f;
constexpr float hitStrokeWidth = 8.0f;
// Path::contains takes this as the accuracy for flattening curves, not as a margin; the reach
// around the line comes from the stroke width.
constexpr float hitTolerance = 10.0f;

// The paths of one walk over the nodes.
struct EnvelopeLine
{
    // The hit path gets solid and dashed segments alike, so a dashed part of the line can be
    // grabbed too.
    juce::Path solid, dashed, hit;

    void start(juce::Point<float> at)
    {
        solid.startNewSubPath(at);
        hit.startNewSubPath(at);
    }
    // A visible segment from the current end; dashed ones leave the solid line to start again at `to`.
    void segment(juce::Point<float> from, juce::Point<float> to, bool isDashed)
    {
        hit.lineTo(to);
        if (!isDashed)
        {
            solid.lineTo(to);
            return;
        }
        dashed.startNewSubPath(from);
        dashed.lineTo(to);
        // Without a new start here the next solid segment would also draw a straight line over the
        // dashed one.
        solid.startNewSubPath(to);
    }
    // A jump that is not drawn.
    void jump(juce::Point<float> to)
    {
        solid.startNewSubPath(to);
        hit.startNewSubPath(to);
    }
};

// Nodes at the same x count as in order.
bool inOrder(const std::vector<std::unique_ptr<EnvelopeNode>>& nodes)
{
    for (size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i]->getCentre().x < nodes[i - 1]->getCentre().x)
            return false;
    return true;
}
} // namespace

void EnvelopeComponent::paint(juce::Graphics& g)
{
    if (envelope == nullptr || !getMapping().isUsable() || (nodes.empty() && !extendToEnd))
        return;
    // The line is drawn from the node centres, not from the envelope. A drag places only the
    // dragged node, so when the envelope shifts other points the centres can be out of order until
    // all are placed again.
    if (!inOrder(nodes))
        placeNodes();
    EnvelopeLine line;
    const bool stepped = envelope->isStepped();
    const EnvelopeNode* previous = nullptr;
    for (auto& node : nodes)
    {
        const auto centre = node->getCentre();
        if (previous == nullptr)
            line.start(centre);
        else if (!stepped)
            line.segment(previous->getCentre(), centre, previous->isOutOfRange() || node->isOutOfRange());
        else
        {
            // From (10, 40) to (60, 20) this draws the level line to (60, 40) and goes on at (60,
            // 20) without the vertical. Only the earlier node decides on dashes, as the line stays
            // at its height.
            const juce::Point<float> stepEnd{centre.x, previous->getCentre().y};
            line.segment(previous->getCentre(), stepEnd, previous->isOutOfRange());
            line.jump(centre);
        }
        previous = node.get();
    }
    if (extendToEnd)
    {
        if (previous == nullptr)
        {
            // With no points there is no node to start from: a level line at the envelope's last
            // value fills the width.
            const float y = static_cast<float>(getMapping().pixelOf(rangeStart, envelope->getLastValue(true)).y);
            line.start({0.0f, y});
            line.segment({0.0f, y}, {static_cast<float>(getWidth()), y}, false);
        }
        else
        {
            const auto last = previous->getCentre();
            line.segment(last, {static_cast<float>(getWidth()), last.y}, previous->isOutOfRange());
        }
    }
    // Replaces the stroke of the previous paint, so hitTest() answers for the line as last
    // painted.
    juce::PathStrokeType(hitStrokeWidth).createStrokedPath(hitPath, line.hit);

    g.setColour(isEnabled() ? colour.withAlpha(1.0f) : colour.withMultipliedAlpha(0.2f));
    g.strokePath(line.solid, juce::PathStrokeType(lineWidth, juce::PathStrokeType::mitered));
    juce::Path dashes;
    const float dashLengths[] = {5.0f, 5.0f};
    juce::PathStrokeType(1.0f).createDashedStroke(dashes, line.dashed, dashLengths, 2);
    g.fillPath(dashes);
}

// Returning false hands the mouse to whatever lies behind, so the line of an unselected block does
// not get in the way.
bool EnvelopeComponent::hitTest(int x, int y)
{
    auto* block = getOwningBlock();
    if (!isEnabled() || block == nullptr || !block->isSelected())
        return false;
    // JUCE asks the parent before its children, so a node gets the mouse only where this returns
    // true, also at corners outside the stroke.
    for (auto& node : nodes)
        if (node->isVisible() && node->getBounds().contains(x, y))
            return true;
    return hitPath.contains(static_cast<float>(x), static_cast<float>(y), hitTolerance);
}
