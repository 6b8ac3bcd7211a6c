#pragma once

#include "app/native/NativeEditField.h"
#include "app/widgets/AggTextLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The search box of the control tool bar: a text field on the box's face that filters the computer
// track library at each change, with a clear button while it holds a search. It shows its
// placeholder (the translation of "search") until clicked. While the main component moves or
// resizes, a drawn copy of the text stands in for the field until 200 ms after the last change.
// Message thread only.
class NativeSearchField : public juce::Component,
                          private juce::INativeEditFieldCallback,
                          private juce::Button::Listener,
                          public juce::ComponentListener,
                          private juce::Timer
{
public:
    static constexpr int standInMilliseconds = 200;

    NativeSearchField(const juce::String& placeholder, juce::Colour textColour);

    juce::String getText() const { return field.getText(); }
    // Filters the library by the text, even when the field held it already.
    void setText(const juce::String& text);
    // Sets the text without filtering the library.
    void setTextQuietly(const juce::String& text);

    void resized() override;
    void paint(juce::Graphics& g) override;
    // The main component moved or resized: the drawn copy stands in for the field for a while.
    void componentMovedOrResized(juce::Component& component, bool moved, bool resized) override;

private:
    void textChanged(juce::NativeEditField& changed) override;
    void focusGained(juce::NativeEditField& focused) override;
    void editingEnded(juce::NativeEditField&) override {}
    void buttonClicked(juce::Button* button) override;
    void timerCallback() override;
    bool showsPlaceholder() const;
    // The library's search text follows the field's, trimmed.
    void filterLibrary();

    juce::NativeEditField field;
    juce::Image background;
    juce::ImageButton clearButton{"searchX"};
    AggTextLabel label;
    // The edit field reports changes asynchronously: the report of a text set without filtering is
    // recognised by its text.
    std::optional<juce::String> quietText;
};
