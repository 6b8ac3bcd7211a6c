#pragma once

#include "libraryviews/tracks/TrackLibraryComponent.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <memory>
#include <mutex>

// Where the re-sorting jobs leave their results for the view: the view installs the newest and drops
// the others on the message thread. A view that has gone leaves its inbox closed (handler null).
struct TrackResultInbox
{
    struct Result
    {
        std::vector<juce::int64> ids;
        bool filterCleared = false; // the query dropped a filter that left nothing: the view drops its own
    };

    std::mutex lock;
    std::deque<Result> results;
    AsyncUpdaterHandler* handler = nullptr;
};

// Re-runs a view's query on the worker pool (job name "AsyncTrackUpdator") with the sort column,
// direction, search text and filter copied when the job was made; its result goes to the inbox.
class AsyncTrackUpdator : public juce::ThreadPoolJob
{
public:
    AsyncTrackUpdator(MusicRepository& repository, TrackLibraryComponent::QueryState state,
                      std::shared_ptr<TrackResultInbox> inbox);

    JobStatus runJob() override;

private:
    MusicRepository& repository;
    TrackLibraryComponent::QueryState state;
    std::shared_ptr<TrackResultInbox> inbox;
};
