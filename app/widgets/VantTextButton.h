#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's text button in the dark style. Its look follows its name (compared without case):
// "LEFTBUTTON" and "RIGHTBUTTON" are raised, with light top and left edges and plain grey text; any
// other name gets black top and bottom edges, a black right edge for "DEVICE" and "MIX", and a black
// left edge for "MIX", "MIXES" and any button that is on. Pressed or on, the face is flat 0xff181818.
// Text colours by id: 0x1000102 pressed or on (white), 0x1000103 otherwise (0xff606060).
class VantTextButton : public juce::TextButton
{
public:
    static constexpr int textColourPressedId = 0x1000102;
    static constexpr int textColourIdleId = 0x1000103;

    VantTextButton(const juce::String& name, const juce::String& tooltip = {});

    // The justification flags of the text (default 33: left, vertically centred; 36 centres it).
    void setStyle(int justification);
    void setBold(bool bold);

protected:
    void paintButton(juce::Graphics& g, bool over, bool down) override;

    // The text colour of the state: pressed or on, else idle; half alpha when disabled.
    juce::Colour stateTextColour(bool down) const;
    // Font 11, bold or plain.
    static juce::Font buttonFont(bool boldText);
    // The text through drawTextGdi in (x, y, w, h) with the style, in that colour and font.
    void drawButtonText(juce::Graphics& g, juce::Colour colour, const juce::Font& font, int x, int y);

    bool bold = true;

private:
    void paintRaisedEdges(juce::Graphics& g) const;
    void paintTabEdges(juce::Graphics& g) const;
    bool nameIs(const char* name) const { return getName().equalsIgnoreCase(name); }

    int justification = 33;
};
