/*
 * Draws the round handle of one envelope point and passes its mouse events, together with the node
 * itself, to the owning editor. The mouse handlers change nothing here: the hover look changes
 * only through setHovered.
 */
#include "mixeditor/envelopes/EnvelopeNode.h"

#include "mixeditor/envelopes/EnvelopeComponent.h"
#include "mixeditor/envelopes/EnvelopeMapping.h"

EnvelopeNode::EnvelopeNode(EnvelopeComponent& owner, int pointIndex, juce::Colour nodeColour)
    : editor(owner), index(pointIndex), colour(nodeColour)
{
    setSize(EnvelopeMapping::nodeSize, EnvelopeMapping::nodeSize);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void EnvelopeNode::setColour(juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void EnvelopeNode::setHovered(bool isHovered)
{
    hovered = isHovered;
    repaint();
}

juce::Point<float> EnvelopeNode::getCentre() const
{
    // In the parent's coordinates. 4.5 is half of the 9-pixel size, so a node at x = 10 has its
    // centre at 14.5; it must change together with nodeSize.
    return {getX() + 4.5f, getY() + 4.5f};
}

void EnvelopeNode::paint(juce::Graphics& g)
{
    const auto whole = getLocalBounds().toFloat();
    auto draw = [&](juce::Rectangle<float> circle) {
        // A 1-pixel stroke reaches half a pixel to either side of its path, so the half-pixel
        // inset keeps the outline inside the bounds.
        if (outOfRange)
            g.drawEllipse(circle.reduced(0.5f), 1.0f);
        else
            g.fillEllipse(circle);
    };
    if (hovered)
    {
        // The black goes underneath because the colour on top is half transparent.
        g.setColour(juce::Colours::black);
        draw(whole);
        g.setColour(colour.withMultipliedAlpha(0.5f));
        draw(whole);
        return;
    }
    g.setColour(isEnabled() ? colour.withAlpha(1.0f) : colour.withAlpha(0.2f));
    draw(whole.reduced(2.0f));
}

void EnvelopeNode::mouseEnter(const juce::MouseEvent&)
{
    editor.nodeHovered(*this, true);
}

void EnvelopeNode::mouseExit(const juce::MouseEvent&)
{
    editor.nodeHovered(*this, false);
}

void EnvelopeNode::mouseDown(const juce::MouseEvent& e)
{
    editor.nodePressed(*this, e);
}

void EnvelopeNode::mouseDrag(const juce::MouseEvent& e)
{
    editor.nodeDragged(*this, e);
}

void EnvelopeNode::mouseUp(const juce::MouseEvent& e)
{
    editor.nodeReleased(*this, e);
}

void EnvelopeNode::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        editor.removeNode(*this);
}
