#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// A dialog's progress bar: a position within a range (0 to 100 until set), both settable from any
// thread; the bar repaints on the message thread.
class DialogProgressBar : public juce::Component, private juce::AsyncUpdater
{
public:
    ~DialogProgressBar() override;

    void setRange(int minimum, int maximum);
    void setPosition(int position);
    // The filled share, 0 to 1.
    double getProportion() const;

    void paint(juce::Graphics& g) override;

private:
    void handleAsyncUpdate() override;

    std::atomic<int> minimum{0}, maximum{100}, position{0};
};
