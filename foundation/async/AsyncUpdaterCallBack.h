#pragma once

#include <boost/function.hpp>

#include <juce_events/juce_events.h>

#include <mutex>
#include <vector>

// The process-wide queue of callbacks run once on the message thread, in the order they were queued:
//     AsyncUpdaterCallBack::callOnMessageThread([this] { onPublishFinished(); });
// Any thread may queue. Deleted at JUCE shutdown (callbacks still queued are dropped) and created
// again if asked for afterwards.
class AsyncUpdaterCallBack : public juce::DeletedAtShutdown, private juce::AsyncUpdater
{
public:
    using Callback = boost::function<void()>;

    // Queues callback and triggers the update. Called while the queue itself is being built (no
    // instance yet), the callback is dropped and the loss logged as an error.
    static void callOnMessageThread(Callback callback);

    ~AsyncUpdaterCallBack() override;

    JUCE_DECLARE_SINGLETON(AsyncUpdaterCallBack, false)

private:
    // Logs its creation at debug level; a logger that hands its lines to the message thread through
    // this queue is called back while the queue is being built.
    AsyncUpdaterCallBack();

    void append(Callback callback);
    // Runs what was queued before it started; callbacks queued meanwhile wait for the next update.
    void handleAsyncUpdate() override;

    std::mutex mutex;
    std::vector<Callback> queued;
};
