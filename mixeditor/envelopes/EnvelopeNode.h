#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EnvelopeComponent;

// The 9 x 9 handle of one point of an envelope editor; its mouse gestures go to the editor.
class EnvelopeNode : public juce::Component
{
public:
    EnvelopeNode(EnvelopeComponent& editor, int index, juce::Colour colour);

    int getIndex() const { return index; }
    void setColour(juce::Colour newColour);
    bool isHovered() const { return hovered; }
    void setHovered(bool isHovered);
    // Set for a point whose value lies outside 0 .. 1: drawn on the border, outlined.
    bool isOutOfRange() const { return outOfRange; }
    void setOutOfRange(bool isOutOfRange) { outOfRange = isOutOfRange; }
    juce::Point<float> getCentre() const;

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

private:
    EnvelopeComponent& editor;
    const int index;
    juce::Colour colour;
    bool hovered = false;
    bool outOfRange = false;
};
