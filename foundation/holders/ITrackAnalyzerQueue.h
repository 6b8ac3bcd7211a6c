#pragma once

#include "foundation/signals/Connection.h"

#include <juce_core/juce_core.h>

#include <boost/function.hpp>

#include <vector>

// The track analyser queue as the views, the exchange and the frame ask it for analysis; the
// computer track library view owns the one queue. Any thread, except where noted.
class ITrackAnalyzerQueue
{
public:
    virtual ~ITrackAnalyzerQueue() = default;

    // Puts the tracks that need analysis first; the last id is analysed first.
    virtual void prioritizeTracks(const std::vector<juce::int64>& ids) = 0;
    // Queues the tracks without analysis flags ahead of the background tracks.
    virtual void addTracks(const std::vector<juce::int64>& ids) = 0;
    // Looks through the whole library again for tracks without analysis flags.
    virtual void refresh() = 0;
    // Whether tracks nobody asked for are analysed in the background.
    virtual bool isAnalyzeNotPrioritizedTracks() = 0;
    virtual void setAnalyzeNotPrioritizedTracks(bool on) = 0;
    // A slot called on the message thread after tracks were finished.
    virtual lite::signals::Connection addListener(boost::function<void()> slot) = 0;
};
