/*
 * Draws a button from two sliced images and can keep its width in step with its text. The setters
 * for text, font and margin end in fitToText, which does nothing while fitting is off. It measures
 * in textFont, the font paintButton also draws in, so the fitted width suits the drawn text.
 */
#include "app/widgets/VantImageTextButton.h"

#include "app/lookandfeel/ResourceImages.h"
#include "app/widgets/ProgramLook.h"

namespace
{
constexpr int textOffsetX = 1, textOffsetY = -2;
}

VantImageTextButton::VantImageTextButton(const juce::String& name, const juce::String& tooltip)
    : VantTextButton(name, tooltip),
      pressedImage(getResourceImage("dialog_button_pressed.png")),
      idleImage(getResourceImage("dialog_button_idle.png"))
{
}

void VantImageTextButton::setFitToText(bool shouldFit, int newMargin)
{
    fit = shouldFit;
    margin = newMargin;
    fitToText();
}

void VantImageTextButton::setButtonTextAndFit(const juce::String& text)
{
    setButtonText(text);
    fitToText();
}

void VantImageTextButton::fitToText()
{
    if (!fit)
        return;
    // A text 50 pixels wide with margin 6 gives a width of 62; without the program's look there is
    // nothing to measure with and the size stays.
    if (auto* look = programLookOf(*this))
        setSize(look->getTextWidthGdi(getButtonText(), textFont()) + 2 * margin, getHeight());
}

void VantImageTextButton::setFont(const juce::Font& font)
{
    ownFont = font;
    fitToText();
    repaint();
}

void VantImageTextButton::setStateColour(bool useStateColour)
{
    stateColour = useStateColour;
    repaint();
}

juce::Font VantImageTextButton::textFont()
{
    return ownFont ? *ownFont : getLookAndFeel().getTextButtonFont(*this, getHeight());
}

void VantImageTextButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // A disabled button ignores the press but still shows that it is on.
    const bool pressed = (down && isEnabled()) || getToggleState();
    (pressed ? pressedImage : idleImage).draw(g, 0, 0, getWidth(), getHeight());
    if (getButtonText().isEmpty())
        return;
    auto colour = stateColour ? stateTextColour(down && isEnabled()) : findColour(textColourPressedId);
    // withAlpha replaces the alpha instead of multiplying it, so a state colour already halved by
    // stateTextColour stays at half.
    if (!isEnabled())
        colour = colour.withAlpha(0.5f);
    drawButtonText(g, colour, textFont(), textOffsetX, textOffsetY);
}
