/*
 * Builds time texts from an hours prefix, present only when needed, and a fixed "mm:ss" part that
 * both duration formats share.
 */
#include "foundation/text/TimeText.h"

#include <cmath>

namespace
{
juce::String hoursPrefix(int seconds, bool forceHours)
{
    const int hours = seconds / 3600;
    return hours > 0 || forceHours ? juce::String::formatted("%d:", hours) : juce::String();
}

juce::String minutesAndSeconds(int seconds)
{
    // Whole hours are left to the prefix: 3675 seconds are 61 minutes, shown here as 01, then 15
    // seconds.
    return juce::String::formatted("%02d:%02d", (seconds / 60) % 60, seconds % 60);
}
} // namespace

juce::String formatTime(int seconds, bool forceHours)
{
    return hoursPrefix(seconds, forceHours) + minutesAndSeconds(seconds);
}

juce::String formatTimeHundredths(int position, int rate)
{
    if (rate <= 0)
        return formatTimeHundredths(0, 1);
    const int seconds = position / rate;
    double wholeSeconds = 0.0;
    // For 66150 at 44100 the quotient 1.5 splits into 1 and 0.5, giving 50 hundredths.
    const double fraction = std::modf(static_cast<double>(position) / rate, &wholeSeconds);
    const int hundredths = static_cast<int>(100.0 * fraction);
    return hoursPrefix(seconds, false) + minutesAndSeconds(seconds) + juce::String::formatted(".%02d", hundredths);
}

juce::String formatDateTime(std::int64_t milliseconds)
{
    return juce::Time(milliseconds).toString(true, true, false, true);
}
