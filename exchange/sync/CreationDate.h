#pragma once

#include <juce_core/juce_core.h>

// Dates a copied mix or case record that has no creation date: created and modified now, this year.
template <typename Record>
void dateNow(Record& record)
{
    const auto now = juce::Time::getCurrentTime();
    record.date_created = record.date_modified = now.toMilliseconds();
    record.year = now.getYear();
}
