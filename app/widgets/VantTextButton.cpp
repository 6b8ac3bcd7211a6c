/*
 * Paints a text button in layers: the face, then the edges, then the text over both. The button's
 * name selects one of two edge styles, and its pressed, on and enabled states select the face and
 * colours. stateTextColour and drawButtonText are kept apart from the painting of face and edges,
 * so a subclass with its own face can still use them.
 */
#include "app/widgets/VantTextButton.h"

#include "app/widgets/ProgramLook.h"

namespace
{
const juce::Colour flatFace(0xff181818);
const juce::Colour lightEdge(0xff505050);
const juce::Colour raisedText(0xffababab);

// The bottom is exclusive: top 1 and bottom 19 fill rows 1 to 18.
void fillColumn(juce::Graphics& g, juce::Colour colour, int x, int top, int bottom)
{
    g.setColour(colour);
    g.fillRect(x, top, 1, bottom - top);
}

void fillRow(juce::Graphics& g, juce::Colour colour, int y, int width)
{
    g.setColour(colour);
    g.fillRect(0, y, width, 1);
}
} // namespace

VantTextButton::VantTextButton(const juce::String& name, const juce::String& tooltip)
    : juce::TextButton(name, tooltip)
{
    setColour(textColourIdleId, juce::Colour(0xff606060));
    setColour(textColourPressedId, juce::Colour(0xffffffff));
}

void VantTextButton::setStyle(int newJustification)
{
    justification = newJustification;
    repaint();
}

void VantTextButton::setBold(bool shouldBeBold)
{
    bold = shouldBeBold;
    repaint();
}

void VantTextButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // A disabled button never looks pressed, though it still looks on when its toggle state is
    // set.
    down = down && isEnabled();
    if (down || getToggleState())
        g.fillAll(flatFace);
    else
    {
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff323232), 0.0f, juce::Colour(0xff1d1d1d),
                                                         static_cast<float>(getHeight())));
        g.fillAll();
    }

    // These two names take neither the bold setting nor the two text colour ids; their text only
    // fades when disabled.
    if (nameIs("LEFTBUTTON") || nameIs("RIGHTBUTTON"))
    {
        paintRaisedEdges(g);
        drawButtonText(g, raisedText.withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f), buttonFont(false), 0, -1);
    }
    else
    {
        paintTabEdges(g);
        drawButtonText(g, stateTextColour(down), buttonFont(bold), 0, -1);
    }
}

void VantTextButton::paintRaisedEdges(juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    // The dark lines leave row 0 to the light top edge, and the light left edge stops above the
    // last row. The top right corner is therefore light and the bottom left one black.
    fillColumn(g, juce::Colours::black, w - 1, 1, h);
    fillRow(g, juce::Colours::black, h - 1, w);
    fillColumn(g, lightEdge, 0, 0, h - 1);
    fillRow(g, lightEdge, 0, w);
}

void VantTextButton::paintTabEdges(juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::black);
    // The rectangle is one pixel wider than the button on both sides, so only its top and bottom
    // rows show: at width 100 its sides fall on columns -1 and 100.
    g.drawRect(-1, 0, w + 2, h, 1);
    if (nameIs("DEVICE") || nameIs("MIX"))
        fillColumn(g, juce::Colours::black, w - 1, 0, h);
    // The light edge of the other case runs from row 1 to h - 2, so it leaves the black top and
    // bottom rows whole.
    if (getToggleState() || nameIs("MIX") || nameIs("MIXES"))
        fillColumn(g, juce::Colours::black, 0, 0, h);
    else
        fillColumn(g, lightEdge, 0, 1, h - 1);
}

juce::Colour VantTextButton::stateTextColour(bool down) const
{
    const auto colour = findColour(down || getToggleState() ? textColourPressedId : textColourIdleId);
    // Multiplying keeps a colour's own transparency: an alpha of 0.8 becomes 0.4 when disabled.
    return colour.withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f);
}

juce::Font VantTextButton::buttonFont(bool boldText)
{
    return juce::Font(11.0f, boldText ? juce::Font::bold : juce::Font::plain);
}

void VantTextButton::drawButtonText(juce::Graphics& g, juce::Colour colour, const juce::Font& font, int x, int y)
{
    auto* look = programLookOf(*this);
    if (look == nullptr)
        return;
    g.setColour(colour);
    g.setFont(font);
    // The offset moves the whole text box without shrinking it, so y = -1 lifts centred text by
    // one pixel.
    look->drawTextGdi(g, getButtonText(), static_cast<float>(x), static_cast<float>(y),
                      static_cast<float>(getWidth()), static_cast<float>(getHeight()), justification, false);
}
