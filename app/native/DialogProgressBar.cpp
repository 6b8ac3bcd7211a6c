/*
 * Stores range and position in atomics and leaves the repaint to an asynchronous update, so
 * several changes in a row can end in one repaint.
 */
#include "app/native/DialogProgressBar.h"

DialogProgressBar::~DialogProgressBar()
{
    cancelPendingUpdate();
}

void DialogProgressBar::setRange(int newMinimum, int newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    triggerAsyncUpdate();
}

void DialogProgressBar::setPosition(int newPosition)
{
    position = newPosition;
    triggerAsyncUpdate();
}

double DialogProgressBar::getProportion() const
{
    // One copy of each limit serves both the check and the division, so a setRange from another
    // thread cannot make the divisor 0 in between. With range 0 to 200, position 50 gives 0.25.
    const int low = minimum, high = maximum;
    if (high <= low)
        return 0.0;
    return juce::jlimit(0.0, 1.0, double(position - low) / double(high - low));
}

void DialogProgressBar::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ProgressBar::backgroundColourId));
    g.setColour(findColour(juce::ProgressBar::foregroundColourId));
    g.fillRect(getLocalBounds().withWidth(juce::roundToInt(getWidth() * getProportion())));
}

void DialogProgressBar::handleAsyncUpdate()
{
    repaint();
}
