/*
 * Fills in the colour table once at construction and routes text to one of two renderers. Drawing
 * and measuring ask the language manager on every call whether it has a font file, so a language
 * change takes effect at the next call with nothing to reset here. The GDI paths share one font
 * cache, which is why these methods aren't const and must stay on one thread. The remaining
 * overrides return fixed pixel sizes that JUCE uses in its layout.
 */
#include "app/VantrelleLookAndFeel.h"

#include "app/localisation/LanguageManager.h"
#include "app/native/SystemColours.h"
#include "app/text/AggText.h"
#include "app/text/GdiText.h"

namespace
{
// The system hands out 0x00BBGGRR.
juce::Colour systemColour(native::SystemColour which)
{
    // Red is in the lowest byte, so the bytes are taken from the bottom up: 0x00D77800 gives red
    // 0x00, green 0x78, blue 0xD7. The three-argument constructor makes the colour opaque.
    const auto bgr = native::getSystemColour(which);
    return juce::Colour(static_cast<juce::uint8>(bgr & 0xff), static_cast<juce::uint8>((bgr >> 8) & 0xff),
                        static_cast<juce::uint8>((bgr >> 16) & 0xff));
}

bool languageHasFont()
{
    return lm::LanguageManager::getInstance().getFontFile().isNotEmpty();
}
} // namespace

VantrelleLookAndFeel::VantrelleLookAndFeel()
{
    // The base constructor has already set JUCE's own colours, so the scheme replaces those it
    // names and leaves the others.
    setColourScheme();
}

void VantrelleLookAndFeel::setColourScheme()
{
    using juce::Colour;
    const Colour outline(0xffffffff);
    // The system menu colours are read when this runs and stored as plain values. The first two
    // hex digits are alpha: 0x00ffffff makes the focused editor outline invisible, 0x7fffffff a
    // half-transparent slider track.
    const std::pair<int, Colour> scheme[] = {
        {juce::ComboBox::buttonColourId, Colour(0xffbbbbff)},
        {juce::ComboBox::outlineColourId, outline},
        {juce::ListBox::outlineColourId, outline},
        {juce::ListBox::backgroundColourId, Colour(0xff333333)},
        {juce::ScrollBar::backgroundColourId, Colour(0xff191919)},
        {juce::ScrollBar::thumbColourId, Colour(0xff333333)},
        {juce::Slider::thumbColourId, Colour(0xff333333)},
        {juce::Slider::trackColourId, Colour(0x7fffffff)},
        {juce::Slider::textBoxOutlineColourId, outline},
        {juce::Slider::backgroundColourId, Colour(0xff404040)},
        {juce::ProgressBar::backgroundColourId, Colour(0xff000000)},
        {juce::ProgressBar::foregroundColourId, Colour(0xffaaaaee)},
        {juce::PopupMenu::backgroundColourId, systemColour(native::SystemColour::menu)},
        {juce::PopupMenu::textColourId, systemColour(native::SystemColour::menuText)},
        {juce::PopupMenu::highlightedTextColourId, systemColour(native::SystemColour::highlightText)},
        {juce::PopupMenu::highlightedBackgroundColourId, systemColour(native::SystemColour::highlight)},
        {juce::PopupMenu::headerTextColourId, Colour(0xffffffff)},
        {juce::PopupMenu::headerTextColourId, systemColour(native::SystemColour::grayText)},
        {juce::TextEditor::backgroundColourId, Colour(0xffffffff)},
        {juce::TextEditor::focusedOutlineColourId, Colour(0x00ffffff)},
        {juce::TextEditor::highlightedTextColourId, Colour(0xffffffff)},
        {juce::TextEditor::highlightColourId, Colour(0xff000000)},
        {juce::TextButton::buttonColourId, Colour(0xff404040)},
        {juce::TextButton::buttonOnColourId, Colour(0xff404040)},
        {juce::AlertWindow::backgroundColourId, Colour(0xff191919)},
        {juce::AlertWindow::textColourId, Colour(0xffababab)},
        {juce::ComboBox::backgroundColourId, Colour(0xff191919)},
        {juce::ComboBox::textColourId, Colour(0xffababab)},
        {juce::ComboBox::buttonColourId, Colour(0xffffffff)},
    };
    // Order matters, as a later entry for the same id replaces an earlier one: the combo box
    // button ends up 0xffffffff and the popup header text the system's grey.
    for (const auto& [id, colour] : scheme)
        setColour(id, colour);
}

void VantrelleLookAndFeel::drawTextGdi(juce::Graphics& g, const juce::String& text, float x, float y, float width,
                                       float height, int justification, bool indent)
{
    gditext::draw(fontCache, g, text, x, y, width, height, justification, indent);
}

void VantrelleLookAndFeel::drawText(juce::Graphics& g, const juce::String& text, float x, float y, float width,
                                    float height, int justification, bool indent)
{
    if (languageHasFont())
        aggtext::draw(lm::LanguageManager::getInstance(), g, text, x, y, width, height, justification, indent);
    else
        drawTextGdi(g, text, x, y, width, height, justification, indent);
}

int VantrelleLookAndFeel::getTextWidthGdi(const juce::String& text, const juce::Font& font)
{
    return gditext::measure(fontCache, font, text);
}

int VantrelleLookAndFeel::getTextWidth(const juce::String& text, const juce::Font& font)
{
    // This must choose the renderer by the same test as drawText, or text would be laid out with
    // widths that differ from what is drawn.
    if (!languageHasFont())
        return getTextWidthGdi(text, font);
    auto& languages = lm::LanguageManager::getInstance();
    // Only the height of the font counts here; the typeface comes from the language's font file.
    return lm::measureTextWidth(languages, text, languages.getFontFile(), font.getHeight());
}

int VantrelleLookAndFeel::measureTextGdi(const juce::String& text, juce::Graphics& g)
{
    // Measures with the font set on the graphics at that moment, so set the font before calling.
    return gditext::measure(fontCache, g.getCurrentFont(), text);
}

int VantrelleLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar&)
{
    return 26;
}

int VantrelleLookAndFeel::getDefaultScrollbarWidth()
{
    return 14;
}

int VantrelleLookAndFeel::getDefaultMenuBarHeight()
{
    return 17;
}

int VantrelleLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    return 7;
}
