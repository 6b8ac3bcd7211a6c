#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct UCollator;

// Sorts display texts in memory by the same comparison as the database's "icuCollationTable", so
// that a list sorted here agrees with the same list sorted by SQL.
class IcuStringSorter
{
public:
    // Throws std::exception when ICU cannot give a collator for the locale.
    explicit IcuStringSorter(const juce::String& locale);
    ~IcuStringSorter();

    IcuStringSorter(const IcuStringSorter&) = delete;
    IcuStringSorter& operator=(const IcuStringSorter&) = delete;

    // Sorts texts in place, equal texts keeping their order; returns, for each sorted position, the
    // index its text had before.
    std::vector<int> sort(juce::StringArray& texts) const;

private:
    UCollator* collator;
};
