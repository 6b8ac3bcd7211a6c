// VantrelleLookAndFeel: buttons, tick boxes and alert boxes.
#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/Shades.h"

namespace
{
// The alert icon's shape and tint by alert type; the character is cut in the background colour.
struct AlertIcon
{
    // Stays empty for NoIcon, which is how drawAlertBox knows to draw no icon and leave the text
    // in place.
    juce::Path shape;
    juce::Colour tint;
    juce::String character;
};

// The tints are mostly transparent because drawAlertBox lays them over the window's background
// colour.
AlertIcon alertIcon(juce::MessageBoxIconType type, juce::Rectangle<float> square)
{
    AlertIcon icon;
    switch (type)
    {
        case juce::MessageBoxIconType::QuestionIcon:
            icon.shape.addEllipse(square);
            icon.tint = juce::Colour(0xffffd700).darker(0.4f).withAlpha(0.25f);
            icon.character = "?";
            break;
        case juce::MessageBoxIconType::WarningIcon:
            icon.shape.addTriangle(square.getCentreX(), square.getY(), square.getRight(), square.getBottom(),
                                   square.getX(), square.getBottom());
            // Rounding needs the finished outline, so it replaces the sharp triangle.
            icon.shape = icon.shape.createPathWithRoundedCorners(5.0f);
            icon.tint = juce::Colour(0xffff0000).withAlpha(0.2f);
            icon.character = "!";
            break;
        case juce::MessageBoxIconType::InfoIcon:
            icon.shape.addEllipse(square);
            icon.tint = juce::Colour(0xff0000ff).withAlpha(0.16f);
            icon.character = "i";
            break;
        case juce::MessageBoxIconType::NoIcon: break;
    }
    return icon;
}
} // namespace

// Hovering and pressing change nothing; only the toggle state does. When on, both gradients run
// from the colour to itself, leaving the face flat.
void VantrelleLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                bool, bool)
{
    const bool on = button.getToggleState();
    const float w = static_cast<float>(button.getWidth()), h = static_cast<float>(button.getHeight());
    g.setGradientFill(juce::ColourGradient::vertical(on ? colour : shadeColour(colour, 9), 0.0f, colour, h));
    g.fillRect(0.0f, 0.0f, w, h);
    g.setGradientFill(juce::ColourGradient::vertical(on ? colour : shadeColour(colour, 10), 0.0f, colour, h));
    // Inset by one pixel on each side, so the first gradient remains visible as a frame.
    g.fillRect(1.0f, 1.0f, w - 2.0f, h - 2.0f);
}

void VantrelleLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool over, bool down)
{
    const bool enabled = button.isEnabled();
    if (!enabled)
        over = down = false;
    const int width = button.getWidth(), height = button.getHeight();
    // The tick area is at most 20 wide and centred vertically: a height of 24 gives 16 at y 4, a
    // height of 40 gives 20 at y 10.
    const float d = static_cast<float>(std::min(height - 8, 20));
    drawTickBox(g, button, 4.0f, (static_cast<float>(height) - d) / 2.0f, d, d, button.getToggleState(), enabled,
                over, down);
    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    // Reaches the 15 limit at a height of 25; a height of 20 gives 12.
    g.setFont(std::min(0.6f * static_cast<float>(height), 15.0f));
    if (!enabled)
        g.setOpacity(0.5f);
    // The box starts at 3 and is d wide, so this leaves a gap of two pixels: for d 20 it ends at
    // 23 and the text starts at 25.
    const int textX = static_cast<int>(d) + 5;
    g.drawFittedText(button.getButtonText(), textX, 4, width - textX - 2, height - 8,
                     juce::Justification::centredLeft, 10, 0.7f);
}

// The enabled, hover and press states are ignored, so a disabled box looks the same and only its
// label fades.
void VantrelleLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                       bool ticked, bool, bool, bool)
{
    // The box stays at (3, 3) wherever the tick goes.
    const int boxW = static_cast<int>(w), boxH = static_cast<int>(h);
    g.setColour(juce::Colours::white);
    g.fillRect(3, 3, boxW, boxH);
    g.setOpacity(1.0f);
    // Grey at the top left against white at the bottom right makes the box look sunken.
    drawBevel(g, 3, 3, boxW, boxH + 1, 2, juce::Colour(128, 128, 128), juce::Colours::white);
    if (!ticked)
        return;
    juce::Path tick;
    tick.startNewSubPath(1.5f, 4.0f);
    tick.lineTo(3.0f, 7.0f);
    tick.lineTo(6.0f, 1.0f);
    // The tick is laid out on a 9 by 9 grid. At 18 by 18 the scale is 2, so its lowest point (3,
    // 7) becomes (6, 14) before the move to x, y.
    tick.applyTransform(juce::AffineTransform::scale(w / 9.0f, h / 9.0f).translated(x, y));
    g.setColour(juce::Colour(50, 50, 50));
    // Stroked after scaling, so the line stays 3 thick at any size.
    g.strokePath(tick, juce::PathStrokeType(3.0f));
}

// The base class builds and lays out the window; this only recolours its buttons. The caller
// receives the window to own.
juce::AlertWindow* VantrelleLookAndFeel::createAlertWindow(const juce::String& title, const juce::String& message,
                                                           const juce::String& button1, const juce::String& button2,
                                                           const juce::String& button3,
                                                           juce::MessageBoxIconType iconType, int numButtons,
                                                           juce::Component* associatedComponent)
{
    auto* alert = LookAndFeel_V2::createAlertWindow(title, message, button1, button2, button3, iconType, numButtons,
                                                    associatedComponent);
    const auto text = findColour(juce::AlertWindow::textColourId);
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
        {
            // Both states get the same colour, so a toggled button's text does not change.
            button->setColour(juce::TextButton::textColourOffId, text);
            button->setColour(juce::TextButton::textColourOnId, text);
        }
    return alert;
}

void VantrelleLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                        const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    const auto background = alert.findColour(juce::AlertWindow::backgroundColourId);
    g.fillAll(background);

    // The icon's side follows the window: a height of 80 gives 100, and from 110 upwards it stays
    // at 130.
    int s = std::min(alert.getHeight() + 20, 130);
    // Extra components or a third button need the room below the text, so text 40 high limits the
    // icon to 90.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        s = std::min(s, textArea.getHeight() + 50);
    // Starts outside the window so that its corner is cut off: a side of 120 begins at (-12, -12).
    const auto square = juce::Rectangle<int>(-s / 10, -s / 10, s, s).toFloat();
    const auto icon = alertIcon(alert.getAlertType(), square);
    auto textBounds = textArea;
    if (!icon.shape.isEmpty())
    {
        g.setColour(background.overlaidWith(icon.tint));
        g.fillPath(icon.shape);
        g.setColour(background);
        g.setFont(juce::Font(0.9f * static_cast<float>(s), juce::Font::bold));
        // A triangle is widest at its base, so the mark sits lower: at a side of 120 the area
        // grows to 135 and its centre drops by 7.5.
        const auto characterArea = icon.character == "!" ? square.withHeight(square.getHeight() * 1.125f) : square;
        g.drawText(icon.character, characterArea, juce::Justification::centred, false);
        // The left edge moves past the icon and the width shrinks by as much, keeping the right
        // edge where it was.
        textBounds = {textArea.getX() + 80, textArea.getY(), textArea.getWidth() - 80, textArea.getHeight()};
    }
    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    layout.draw(g, textBounds.toFloat());

    // Drawn last, so the icon cannot cover the border.
    g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
    g.drawRect(0, 0, alert.getWidth(), alert.getHeight(), 1);
}
