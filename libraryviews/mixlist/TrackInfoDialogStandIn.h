#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The track information dialog's place while the program has none: it records what it was given
// and ends with the answer it holds (0, cancelled, unless changed), so that a window's call can be
// checked. rowChanged is what the dialog calls when it steps to another track of the list.
class TrackInfoDialogStandIn
{
public:
    struct Call
    {
        juce::String title;
        std::vector<juce::int64> trackIds;    // the tracks to edit
        std::vector<juce::int64> allTrackIds; // the list to step through
        int index = -1;
        std::function<void(int row)> rowChanged;
    };

    int run(Call call)
    {
        calls.push_back(std::move(call));
        return answer;
    }

    std::vector<Call> calls;
    int answer = 0;
};
