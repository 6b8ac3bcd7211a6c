/*
 * Keeps the computer track library's search in step with an edit field that reports its changes
 * late. Typed text reaches filterLibrary through textChanged, while setText calls it directly.
 * Both setters leave a note in quietText, which the next report consumes, so that report does not
 * filter again. Moves of the watched component swap the field for a label until the timer fires.
 */
#include "app/toolbars/NativeSearchField.h"

#include "app/lookandfeel/ResourceImages.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"

namespace
{
const juce::Colour faceColour(0xff0d0d0d);

void setLibrarySearchText(const juce::String& text)
{
    if (auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent())
        tracks->setSearchText(text);
}
} // namespace

NativeSearchField::NativeSearchField(const juce::String& placeholder, juce::Colour textColour)
    : background(getResourceImage("search_bg-symbol.png"))
{
    setName("NativeSearch");
    addAndMakeVisible(field);
    const auto cross = getResourceImage("x_search.png");
    clearButton.setImages(true, true, true, cross, 1.0f, {}, cross, 1.0f, {}, cross, 1.0f, {});
    clearButton.setMouseClickGrabsKeyboardFocus(false);
    clearButton.addListener(this);
    addChildComponent(clearButton);
    const auto centre = background.isValid()
                            ? background.getPixelAt(background.getWidth() / 2, background.getHeight() / 2)
                            : faceColour;
    field.setColours(centre, textColour);
    // Set on the field itself, not through setText, so that building the box does not make the
    // placeholder the library's search.
    field.setText(placeholder);
    field.addListener(this);
    label.setColour(juce::Label::textColourId, textColour);
    label.setColour(juce::Label::backgroundColourId, centre);
    addChildComponent(label);
}

void NativeSearchField::setText(const juce::String& text)
{
    setTextQuietly(text);
    filterLibrary();
}

void NativeSearchField::filterLibrary()
{
    setLibrarySearchText(field.getText().trim());
}

void NativeSearchField::setTextQuietly(const juce::String& text)
{
    // The note is left only if the text changes and the box is on a window. A note with no report
    // to consume it would stay: after a leftover "abc", the user typing "abc" would not filter the
    // library.
    if (text != field.getText() && getPeer() != nullptr)
        quietText = text;
    field.setText(text);
}

bool NativeSearchField::showsPlaceholder() const
{
    return field.getText() == TRANS("search");
}

void NativeSearchField::resized()
{
    const int w = getWidth(), h = getHeight();
    // At 200 x 24 the field spans x 22 to 182 and the clear button starts at 185, leaving a gap of
    // 3.
    field.setBounds(22, 4, w - 40, h - 5);
    clearButton.setTopLeftPosition(w - 15, 6);
    label.setBounds(25, 3, w - 40, h - 5);
}

void NativeSearchField::paint(juce::Graphics& g)
{
    g.fillAll(faceColour);
    g.drawImageAt(background, 0, 0);
}

void NativeSearchField::textChanged(juce::NativeEditField&)
{
    const auto text = field.getText();
    // An empty optional equals no string, not even an empty one, so without a note a field the
    // user emptied still filters.
    const bool setQuietly = quietText == text;
    quietText.reset();
    if (!setQuietly)
        filterLibrary();
    clearButton.setVisible(text.isNotEmpty() && !showsPlaceholder());
}

void NativeSearchField::focusGained(juce::NativeEditField&)
{
    // The library holds no search while the placeholder shows: emptying it filters nothing.
    if (showsPlaceholder())
        setTextQuietly({});
    field.focusAndSelect(0, -1);
}

void NativeSearchField::buttonClicked(juce::Button*)
{
    setText({});
}

void NativeSearchField::componentMovedOrResized(juce::Component&, bool, bool)
{
    // Starting a running timer restarts its countdown: changes at 0, 150 and 300 ms bring the
    // field back at about 500 ms.
    startTimer(standInMilliseconds);
    label.setText(field.getText(), juce::dontSendNotification);
    field.setVisible(false);
    label.setVisible(true);
}

void NativeSearchField::timerCallback()
{
    field.setVisible(true);
    label.setVisible(false);
    // JUCE timers repeat, so one tick has to stop it.
    stopTimer();
}
