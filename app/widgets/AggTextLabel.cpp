/*
 * Paints the label itself in place of juce::Label's own painting; under a look other than the
 * program's it fills the background but draws no text.
 */
#include "app/widgets/AggTextLabel.h"

#include "app/lookandfeel/Shades.h"
#include "app/widgets/ProgramLook.h"

AggTextLabel::AggTextLabel(const juce::String& name, const juce::String& text)
    : juce::Label(name, text)
{
    setFont(juce::Font(getDefaultFontHeight(), juce::Font::plain));
}

void AggTextLabel::paint(juce::Graphics& g)
{
    if (isBeingEdited())
        return;
    g.fillAll(findColour(backgroundColourId));
    auto* look = programLookOf(*this);
    if (look == nullptr)
        return;
    // The factor multiplies the colour's own alpha: a text colour at 0.8 is drawn at 0.4 when
    // disabled.
    g.setColour(findColour(textColourId).withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f));
    g.setFont(getFont());
    look->drawTextGdi(g, getText(), 0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()),
                      getJustificationType().getFlags(), false);
}
