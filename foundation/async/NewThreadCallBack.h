#pragma once

#include "foundation/async/ThreadJobSignals.h"
#include "foundation/threads/RunEndFence.h"

#include <juce_core/juce_core.h>

#include <atomic>

// A thread named "NewThreadCallBack" that runs one job and ends:
//     ThreadJobSignals job;
//     job.run.connect([this](juce::Thread* thread) { work(*thread); });
//     job.cancelled.connect([this](juce::Thread*) { reportFailure(); });
//     auto thread = std::make_unique<NewThreadCallBack>(job);
//     thread->startAtLowestPriority();
// An exception from the work emits cancelled instead of escaping. The job should poll
// threadShouldExit(): the destructor asks it to stop and waits for it, however long it takes.
class NewThreadCallBack : public juce::Thread
{
public:
    explicit NewThreadCallBack(const ThreadJobSignals& job);
    // Signals the thread to stop and waits for its end; after 10000 ms the wait is logged and goes
    // on. The thread is never killed: a killed job could leave a lock held or a file half-written.
    ~NewThreadCallBack() override;

    // Starts the thread at the weakest scheduling share of ordinary threads.
    void startAtLowestPriority();

private:
    void run() override;

    ThreadJobSignals job;
    std::atomic<bool> lowestPriority{false};
    RunEndFence runEnd;
};
