#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The mix information dialog's place while the program has none: it records what it was given and
// ends with the answer it holds (2, cancelled, unless changed), so that a view's call can be checked.
class MixInfoDialogStandIn
{
public:
    struct Call
    {
        std::vector<juce::int64> mixIds; // the mixes to edit
        std::vector<juce::int64> rows;   // the list to step through
        int startRow = -1;
    };

    int run(std::vector<juce::int64> mixIds, std::vector<juce::int64> rows, int startRow)
    {
        calls.push_back({std::move(mixIds), std::move(rows), startRow});
        return answer;
    }

    std::vector<Call> calls;
    int answer = 2;
};
