/*
 * Builds, places and names the tool buttons from one table. A row's index gives the button's place
 * on the bar, and its fields give the name, type, text key and colour. The constructor makes the
 * buttons, addTo makes them children of a bar while this object keeps owning them, and
 * toolTypeNamed searches the same rows. A table with fewer rows than count would leave null names
 * and keys.
 */
#include "app/toolbars/ToolTypeButtons.h"

#include "app/lookandfeel/Shades.h"

namespace
{
struct ToolKind
{
    const char* name;
    int type;
    const char* textKey;
    juce::uint32 colour;
};

// In the order of their places on the bar.
constexpr ToolKind toolKinds[ToolTypeButtons::count] = {
    {"X-FADE", 2, "tool_xfade", 0xffff0000}, {"EQ", 16, "tool_eq", 0xffff00ff},
    {"FILTER", 8, "tool_colour_fx", 0xff00ffff}, {"FX", 4, "tool_beat_fx", 0xff00ff00},
    {"LOOP", 64, "tool_loop", 0xffffff00}, {"REVERSE", 32, "tool_reverse", 0xffffa500},
};

constexpr int firstX = 170, y = 6, width = 72, height = 18;
constexpr int centredBothWays = 36;

// The colour darkened by 0.3: each channel divided by 1.3.
juce::Colour darkened(juce::Colour colour)
{
    // The cast drops the fraction: 255 / 1.3 = 196.15 gives 196, and 165 gives 126, so the REVERSE
    // orange becomes (196, 126, 0).
    const auto scale = [](juce::uint8 channel) { return static_cast<juce::uint8>(channel / 1.3f); };
    return juce::Colour(scale(colour.getRed()), scale(colour.getGreen()), scale(colour.getBlue()),
                        colour.getAlpha());
}

void colourButton(DraggableTextButton& button, juce::Colour tool, float opacity)
{
    // In all four colours the opacity comes last, after darkening and shading, so it scales only
    // the alpha.
    button.setColour(juce::TextButton::buttonColourId, tool.withMultipliedAlpha(opacity));
    button.setColour(juce::TextButton::buttonOnColourId, shadeColour(darkened(tool), 10).withMultipliedAlpha(opacity));
    button.setColour(VantTextButton::textColourPressedId, tool.withMultipliedAlpha(opacity));
    button.setColour(VantTextButton::textColourIdleId, shadeColour(tool, 9).withMultipliedAlpha(opacity));
}
} // namespace

ToolTypeButtons::ToolTypeButtons(float opacity)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const ToolKind& kind = toolKinds[i];
        buttons[i] = std::make_unique<DraggableTextButton>(kind.name, kind.type, true);
        buttons[i]->setStyle(centredBothWays);
        colourButton(*buttons[i], juce::Colour(kind.colour), opacity);
    }
    refreshTexts();
}

void ToolTypeButtons::addTo(juce::Component& bar)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        bar.addAndMakeVisible(*buttons[i]);
        // The fourth button, i = 3, starts at 170 + 3 * 72 = 386, and the sixth ends at 602.
        buttons[i]->setBounds(firstX + static_cast<int>(i) * width, y, width, height);
    }
}

void ToolTypeButtons::refreshTexts()
{
    // Only the shown text changes. The name stays as the table has it, so drags and toolTypeNamed
    // do not depend on the language.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setButtonText(TRANS(toolKinds[i].textKey));
}

int toolTypeNamed(const juce::String& name)
{
    for (const ToolKind& kind : toolKinds)
        if (name == kind.name)
            return kind.type;
    // No row has type 0, so it cannot be mistaken for a tool.
    return 0;
}
