#pragma once

#include "app/widgets/AggTextLabel.h"
#include "app/widgets/VantProgressBar.h"
#include "foundation/dialogs/ProgressPoolInterface.h"

// One background job's tab in the progress strip. The current tab is wide: its text (the first word
// in bold, the rest beside it), its progress bar and, when the job can be cancelled, a cancel button;
// the others show only their text. Message thread only.
class ProgressTab : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int narrowWidth = 150, currentWidth = 340;

    ProgressTab();

    // Takes the provider and shows its text now.
    void setTextProvider(ProgressTextProvider provider);
    // Shows the provider's text again (after a language change).
    void refreshTexts();
    void setProgress(double value);
    // A cancel button that calls callback appears on the tab while it is current.
    void setCancelCallback(boost::function<void()> callback);
    void setCurrent(bool current);
    bool isCurrent() const { return current; }

    // The parts, for the strip's owner to inspect.
    const juce::Label& getFirstWordLabel() const { return firstWord; }
    const juce::Label& getRestLabel() const { return rest; }
    const juce::ProgressBar& getProgressBar() const { return bar; }
    const juce::Button& getCancelButton() const { return cancelButton; }
    double getProgress() const { return progress; }

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    void buttonClicked(juce::Button*) override;
    void showCurrentParts();

    AggTextLabel firstWord, rest;
    double progress = 0.0;
    VantProgressBar bar{progress};
    juce::ImageButton cancelButton{"cancel"};
    boost::function<void()> cancelCallback;
    ProgressTextProvider provider;
    bool current = true;
};
