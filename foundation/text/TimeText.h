#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Time texts of the library tables, the info windows and the time bar.

// "mm:ss", with "h:" in front when the time reaches an hour or forceHours is set:
// 75 gives "01:15", 3675 gives "1:01:15", 75 with forceHours gives "0:01:15".
juce::String formatTime(int seconds, bool forceHours = false);

// A sample position at a sample rate as "mm:ss.hh" (hundredths cut, not rounded), with "h:" in front
// from an hour on: 66150 at 44100 gives "00:01.50". A rate of 0 or less gives the text of position 0.
juce::String formatTimeHundredths(int position, int rate);

// The local date and time of a moment in milliseconds since 1970, without seconds, 24-hour clock.
juce::String formatDateTime(std::int64_t milliseconds);
