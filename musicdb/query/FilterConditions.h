#pragma once

#include "musicdb/records/TrackFilter.h"

// WHERE conditions made from a TrackFilter. Every text value passes through escapeSql and every
// number is written as decimal text, so no value can change the statement.

juce::String equalsItem(const juce::String& table, const juce::String& column, const juce::String& value);
juce::String keyItem(const juce::String& table, const juce::String& column, const juce::String& key);
juce::String dateItem(const juce::String& table, const juce::String& column, juce::int64 time);
juce::String tempoItem(const juce::String& table, float low, float high);

// Conditions joined by " AND "; a list of alternatives becomes one group joined by " OR ".
class ConditionList
{
public:
    void addGroup(const juce::String& condition);
    void addAlternatives(const juce::StringArray& items);
    const juce::String& getText() const { return text; }

private:
    juce::String text;
    juce::String separator;
};

// Which rows the conditions select: tracks, or the mixes or cases that hold a matching track.
enum class ConditionFamily
{
    tracks,
    mixes,
    cases
};

// Appends the filter's criteria (all but its mix and case ids) in their fixed order.
void addFilterConditions(ConditionList& conditions, const TrackFilter& filter, ConditionFamily family);
