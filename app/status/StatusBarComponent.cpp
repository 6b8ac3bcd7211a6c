/*
 * Lays four labels under one another and swaps their texts in place. The constructor styles them
 * first and calls setSize last, which leads to resized and so gives them their positions. Later
 * calls to setTexts change only the words.
 */
#include "app/status/StatusBarComponent.h"

namespace
{
constexpr float fontHeight = 12.5f;
const juce::Rectangle<int> firstLine{6, 0, 144, 18};
constexpr int lineStep = 19;
// Wider than the bar: the fill reaches past its edges, clipped to it.
const juce::Rectangle<int> backgroundFill{0, -12, 168, 100};
} // namespace

StatusBarComponent::StatusBarComponent()
{
    for (auto& line : lines)
    {
        line.setName("new label");
        // Stands in each line until setTexts is first called.
        line.setText("tracks:", juce::dontSendNotification);
        line.setFont(juce::Font(fontHeight, juce::Font::plain));
        line.setJustificationType(juce::Justification::centredLeft);
        line.setBorderSize({});
        line.setColour(juce::Label::textColourId, juce::Colour(0xff0d0d0d));
        line.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
        line.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
        addAndMakeVisible(line);
    }
    setSize(width, height);
}

void StatusBarComponent::setTexts(const juce::String& first, const juce::String& second, const juce::String& third,
                                  const juce::String& fourth)
{
    const std::array<const juce::String*, 4> texts{&first, &second, &third, &fourth};
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].setText(*texts[i], juce::dontSendNotification);
}

void StatusBarComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff575757));
    g.fillRect(backgroundFill);
}

void StatusBarComponent::resized()
{
    // The tops fall at 0, 19, 38 and 57, so the last line, 18 high, ends at 75, within the height
    // of 77.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].setBounds(firstLine.translated(0, lineStep * static_cast<int>(i)));
}
