/*
 * Runs a copied job on its own thread and makes destruction wait until that thread has ended. Work
 * goes out through the run signal, and an exception from it leads to the cancelled signal; a job
 * that returns early after a stop request does not emit cancelled.
 */
#include "foundation/async/NewThreadCallBack.h"

#include "foundation/logging/Logger.h"
#include "foundation/osal/LowestThreadPriority.h"

namespace
{
constexpr int stopWaitMilliseconds = 10000;
}

NewThreadCallBack::NewThreadCallBack(const ThreadJobSignals& job) : juce::Thread("NewThreadCallBack"), job(job)
{
}

NewThreadCallBack::~NewThreadCallBack()
{
    signalThreadShouldExit();
    if (!waitForThreadToExit(stopWaitMilliseconds))
    {
        logWarning("NewThreadCallBack: the job did not stop within 10000 ms, waiting for it to end");
        waitForThreadToExit(-1);
    }
    runEnd.passedAfterTheThreadEnded();
}

void NewThreadCallBack::startAtLowestPriority()
{
    // Set before the thread starts, because run reads it at its beginning.
    lowestPriority = true;
    startThread(juce::Thread::Priority::low);
}

void NewThreadCallBack::run()
{
    const auto passage = runEnd.enter();
    if (lowestPriority)
        osal::lowerCurrentThreadToLowestPriority();
    try
    {
        job.run.emit(this);
    }
    catch (...)
    {
        job.cancelled.emit(this);
    }
}
