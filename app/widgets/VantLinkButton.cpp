/*
 * Stacks a label and a button above a one-pixel line, painted in the row that resized keeps free
 * of both.
 */
#include "app/widgets/VantLinkButton.h"

VantLinkButton::VantLinkButton()
{
    // The button is added after the label, so it lies in front and gets the mouse.
    addAndMakeVisible(label);
    addAndMakeVisible(button);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void VantLinkButton::resized()
{
    button.setBounds(0, 0, getWidth(), getHeight() - 1);
    label.setBounds(1, 0, getWidth(), getHeight() - 1);
}

void VantLinkButton::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xffff00ff));
    g.fillRect(0, getHeight() - 1, getWidth(), 1);
}
