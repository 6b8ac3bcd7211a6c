#include "libraryviews/tracks/AsyncTrackUpdator.h"

AsyncTrackUpdator::AsyncTrackUpdator(MusicRepository& repository, TrackLibraryComponent::QueryState state,
                                     std::shared_ptr<TrackResultInbox> inbox)
    : juce::ThreadPoolJob("AsyncTrackUpdator"), repository(repository), state(std::move(state)), inbox(std::move(inbox))
{
}

juce::ThreadPoolJob::JobStatus AsyncTrackUpdator::runJob()
{
    // The job clears only its own copy of the filter: the view clears its own when it installs the result.
    bool filterCleared = false;
    auto ids = TrackLibraryComponent::runQuery(repository, state, filterCleared);
    std::lock_guard hold(inbox->lock);
    if (inbox->handler == nullptr)
        return jobHasFinished;
    inbox->results.push_back({std::move(ids), filterCleared});
    inbox->handler->triggerAsyncUpdate();
    return jobHasFinished;
}
