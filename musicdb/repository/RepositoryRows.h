#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Row callbacks of the repository's list queries; each collects column 0 (and 1) of every row.
int collectNumber(void* numbers, int columnCount, char** texts, char** names);      // std::vector<juce::int64>
int collectText(void* texts, int columnCount, char** columns, char** names);        // juce::StringArray
int collectNumberPair(void* pairs, int columnCount, char** texts, char** names);    // std::vector<std::pair<...>>

// "(1,2,3)": ids as decimal text between parentheses.
juce::String sqlIdList(const std::vector<juce::int64>& ids);
