#pragma once

#include <juce_core/juce_core.h>

// A mix's creation date as older files stored it, "<day> <month name> <year> <hours>.<minutes>" in
// local time (as "12 Mar 2008 14.30"), in milliseconds since 1970. The month name is compared, with
// case, to the twelve English names passed through the current language; one matching none counts
// as January. A text that does not hold all five fields gives 0.
juce::int64 parseOldMixDate(const juce::String& text);
