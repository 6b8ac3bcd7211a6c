/*
 * Splits the provider's text into a bold first word and a rest, and lays both out by their
 * measured widths. New text and a change of current both end in resized, since either can alter
 * the fit. Whether the bar and the cancel button show is decided in showCurrentParts from the
 * current flag and the callback, so each setter that alters one of these calls it.
 */
#include "app/progress/ProgressTab.h"

#include "app/lookandfeel/ResourceImages.h"
#include "app/lookandfeel/Shades.h"
#include "app/widgets/ProgramLook.h"

namespace
{
const juce::Rectangle<int> barArea(155, 6, 150, 8);
constexpr int rightJustified = 34, leftJustified = 33, centred = 36;
} // namespace

ProgressTab::ProgressTab()
{
    for (auto* label : {&firstWord, &rest})
    {
        label->setColour(juce::Label::textColourId, juce::Colour(0xffababab));
        label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(label);
    }
    firstWord.setFont(juce::Font(getDefaultFontHeight(), juce::Font::bold));
    firstWord.setJustificationType(rightJustified);
    rest.setJustificationType(leftJustified);
    addAndMakeVisible(bar);
    const auto cross = getResourceImage("x_progress.png");
    cancelButton.setImages(false, false, true, cross, 1.0f, {}, cross, 1.0f, {}, cross, 1.0f, {});
    cancelButton.addListener(this);
    addChildComponent(cancelButton);
}

void ProgressTab::setTextProvider(ProgressTextProvider newProvider)
{
    provider = std::move(newProvider);
    refreshTexts();
}

void ProgressTab::refreshTexts()
{
    const auto text = provider ? provider() : juce::String();
    // Splits at the first blank: "Importing 12 tracks" gives "Importing" and "12 tracks". A text
    // without a blank goes whole into the first label, and having no provider empties both.
    const int blank = text.indexOfChar(' ');
    firstWord.setText(blank < 0 ? text : text.substring(0, blank), juce::dontSendNotification);
    rest.setText(blank < 0 ? juce::String() : text.substring(blank + 1), juce::dontSendNotification);
    resized();
}

void ProgressTab::setProgress(double value)
{
    // The bar was built on a reference to this member, so storing the value is enough for it to
    // draw the new state once repainted.
    progress = value;
    bar.repaint();
}

void ProgressTab::setCancelCallback(boost::function<void()> callback)
{
    cancelCallback = std::move(callback);
    showCurrentParts();
}

void ProgressTab::setCurrent(bool isNowCurrent)
{
    current = isNowCurrent;
    showCurrentParts();
    resized();
    repaint();
}

void ProgressTab::showCurrentParts()
{
    bar.setVisible(current);
    cancelButton.setVisible(current && !cancelCallback.empty());
}

// The first word and the rest side by side with three equal gaps when they fit in the tab's first
// 150 pixels; else the first word alone, centred.
void ProgressTab::resized()
{
    auto* look = programLookOf(*this);
    const int a = look != nullptr ? look->getTextWidthGdi(firstWord.getText(), firstWord.getFont()) : 0;
    const int b = look != nullptr ? look->getTextWidthGdi(rest.getText(), rest.getFont()) : 0;
    const int y = current ? 3 : 2;
    // Widths 40 and 50 leave 60 pixels, so the gap is 20: the first word starts at 20, the rest at
    // 80 and ends at 130. A sum of 147 still leaves gaps of 1 pixel; 148 takes the other branch. A
    // current tab also divides narrowWidth, not its full 340, which keeps the text left of the bar
    // at 155.
    if (a + b < narrowWidth - 2)
    {
        const int gap = ((current ? narrowWidth : getWidth()) - a - b) / 3;
        firstWord.setJustificationType(rightJustified);
        firstWord.setBounds(gap, 2, a, 14);
        rest.setBounds(2 * gap + a, 2, b, 14);
    }
    else
    {
        firstWord.setJustificationType(centred);
        firstWord.setBounds(0, y, narrowWidth, 14);
        rest.setBounds(0, y, 0, 0);
    }
    bar.setBounds(barArea);
    cancelButton.setBounds(320, 5, 10, 10);
}

void ProgressTab::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(current ? 0xff0d0d0d : 0xff181818));
    if (!current)
        return;
    g.setColour(juce::Colour(0xff404040));
    g.drawRect(barArea.expanded(1), 1);
}

void ProgressTab::buttonClicked(juce::Button*)
{
    // Nothing here closes the tab: it stays until the strip handles a removal for its id.
    if (cancelCallback)
        cancelCallback();
}
