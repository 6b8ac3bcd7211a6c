// VantrelleLookAndFeel: popup menus and the menu bar.
#include "app/VantrelleLookAndFeel.h"
#include "app/lookandfeel/ResourceImages.h"
#include "app/lookandfeel/Shades.h"

namespace
{
// Bits combined for the justification argument of drawTextGdi, so right | verticallyCentred is
// 0x22.
constexpr int left = 1, right = 2, verticallyCentred = 0x20;
// Neither left nor right: centred across too.
constexpr int centredBothWays = verticallyCentred;
// Paints both the bar and its idle items, so an item has no visible edge until it is hovered or
// opened.
const juce::Colour menuBarColour(0xff0d0d0d);
const juce::Colour menuBarHighlight(77, 77, 77);
constexpr int popupItemHeight = 17;
} // namespace

// Applies the rewrites one after another: "CTRL + SHIFT + CURSOR RIGHT" first becomes "Ctrl+SHIFT
// + CURSOR RIGHT" and ends as "Ctrl+Shift+Right Arrow". Matching is case-sensitive, and text
// without these parts comes back unchanged.
juce::String systemShortcutText(juce::String shortcut)
{
    static const std::pair<const char*, const char*> rewrites[] = {{"CTRL + ", "Ctrl+"},
                                                                   {"ALT + ", "Alt+"},
                                                                   {"SHIFT + ", "Shift+"},
                                                                   {"CURSOR RIGHT", "Right Arrow"},
                                                                   {"CURSOR LEFT", "Left Arrow"}};
    for (const auto& [from, to] : rewrites)
        shortcut = shortcut.replace(from, to);
    return shortcut;
}

void VantrelleLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    // Colours are looked up by id here and in the item drawing, which lets PopupMenuLookAndFeel
    // retint the menus by setting ids, without overriding a drawing method.
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void VantrelleLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool separator,
                                             bool active, bool highlighted, bool ticked, bool hasSubMenu,
                                             const juce::String& text, const juce::String& shortcut,
                                             const juce::Drawable* image, const juce::Colour* textColour)
{
    const float w = static_cast<float>(area.getWidth()), h = static_cast<float>(area.getHeight());
    if (separator)
    {
        g.setColour(findColour(juce::PopupMenu::backgroundColourId).darker(0.15f));
        g.drawLine(2.0f, h / 2.0f, w - 2.0f, h / 2.0f);
        return;
    }
    auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    if (highlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId).withAlpha(0.5f));
        g.fillRoundedRectangle(1.0f, 0.0f, w - 2.0f, h, 2.0f);
    }
    // Comes after the other colour choices so that an inactive item ignores a custom textColour
    // too.
    if (!active)
        colour = findColour(juce::PopupMenu::headerTextColourId);
    g.setColour(colour);
    auto font = getPopupMenuFont();
    // Shrinks the font for low rows: at a height of 17 the limit is about 13.1 and the 12-high
    // menu font stays as it is, while a row 13 high gets 10.
    if (h / 1.3f < font.getHeight())
        font.setHeight(h / 1.3f);
    g.setFont(font);

    // Image and tick share the column left of x 16, and the image wins when both are given. The
    // tick's alpha channel is filled with the current text colour.
    if (image != nullptr)
        image->drawWithin(g, {2.0f, 1.0f, 12.0f, h - 2.0f},
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    else if (ticked)
        g.drawImageAt(getResourceImage("check.png"), 3, static_cast<int>(h / 2.0f - font.getHeight() / 2.0f + 1.0f),
                      true);

    // The right edges keep clear of the arrow: in a row 200 wide and 17 high, the text box ends at
    // 184, the shortcut at 180, and the arrow starts at 189.
    drawTextGdi(g, text, 16.0f, 0.0f, w - 32.0f, h - 1.0f, left, false);
    if (shortcut.isNotEmpty())
        drawTextGdi(g, systemShortcutText(shortcut), 16.0f, 0.0f, w - 36.0f, h, right | verticallyCentred, false);
    if (hasSubMenu)
    {
        const auto arrow = getArrowImage(1);
        g.drawImageAt(arrow, static_cast<int>(w - 0.6f * h), (static_cast<int>(h) - arrow.getHeight()) / 2, true);
    }
}

juce::Font VantrelleLookAndFeel::getPopupMenuFont()
{
    return juce::Font("DefaultMenuFont", getDefaultFontHeight() + 1.0f, juce::Font::plain);
}

// Text 100 wide makes a row of 151, of which drawPopupMenuItem gives the text 119. Measure with
// the font the row is drawn with, or long items may not fit. standardHeight matters just for
// separators, where 17 gives 8.
void VantrelleLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool separator, int standardHeight,
                                                     int& width, int& height)
{
    if (separator)
    {
        width = 50;
        height = standardHeight < 1 ? 10 : standardHeight / 2;
        return;
    }
    height = popupItemHeight;
    width = getTextWidthGdi(text, getPopupMenuFont()) + 51;
}

void VantrelleLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(menuBarColour);
}

int VantrelleLookAndFeel::getMenuBarItemWidth(juce::MenuBarComponent& bar, int, const juce::String& text)
{
    return getTextWidthGdi(text, juce::Font(11.0f)) + bar.getHeight();
}

juce::Font VantrelleLookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return getPopupMenuFont();
}

void VantrelleLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int, const juce::String& text,
                                           bool overItem, bool menuOpen, bool, juce::MenuBarComponent& bar)
{
    g.fillAll(menuBarColour);
    // Disabled is tested first, so a disabled bar shows no highlight under the mouse.
    if (!bar.isEnabled())
        g.setColour(findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    else if (menuOpen || overItem)
    {
        g.fillAll(menuBarHighlight);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
        g.setColour(juce::Colours::white);
    g.setFont(getPopupMenuFont());
    drawTextGdi(g, text, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), centredBothWays, false);
}
