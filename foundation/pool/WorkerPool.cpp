/*
 * Runs queued jobs on a fixed set of slots whose threads are started on demand. A new job either
 * wakes a waiting thread or starts one in a free slot; the thread moves it from queue to
 * runningJobs, runs it with the lock released, then requeues it or drops it, deleting it if owned.
 * One mutex guards the lists, counters and slots, while jobAdded wakes threads and jobEnded wakes
 * callers waiting for jobs to end.
 */
#include "foundation/pool/WorkerPool.h"

#include "foundation/osal/LowestThreadPriority.h"

#include <algorithm>

namespace workers
{
// A maximum of 0 or less still gives one slot. The vector keeps its size from here on, because
// running threads hold references into it.
WorkerPool::WorkerPool(int maximumThreads, std::chrono::milliseconds idle, ThreadShare threadShare)
    : idleTimeout(idle), share(threadShare), workers(static_cast<std::size_t>(std::max(1, maximumThreads)))
{
}

WorkerPool::~WorkerPool()
{
    std::deque<QueuedJob> unstarted;
    {
        std::scoped_lock hold(lock);
        stopping = true;
        unstarted = takeQueue(true);
    }
    jobAdded.notify_all();
    // Deleted with the lock released, so a job's destructor may call the pool without deadlocking.
    deleteOwnedJobs(unstarted);
    // No thread starts once stopping is set, so the thread members no longer change.
    for (auto& worker : workers)
        if (worker.thread.joinable())
            worker.thread.join();
}

void WorkerPool::addJob(juce::ThreadPoolJob* job, bool deleteJobWhenFinished)
{
    std::scoped_lock hold(lock);
    queue.push_back({job, deleteJobWhenFinished, nextSerial++});
    // The queue already includes the new job. With one thread waiting and one earlier job not yet
    // picked up, 2 > 1 starts another thread, as the waiting one is already spoken for.
    if (static_cast<int>(queue.size()) <= waitingWorkers)
    {
        jobAdded.notify_one();
        return;
    }
    const auto idleSlot = std::find_if(workers.begin(), workers.end(), [](const Worker& w) { return !w.alive; });
    if (idleSlot != workers.end())
        startWorker(*idleSlot);
}

int WorkerPool::getNumThreads() const
{
    std::scoped_lock hold(lock);
    return static_cast<int>(std::count_if(workers.begin(), workers.end(), [](const Worker& w) { return w.alive; }));
}

int WorkerPool::getNumJobs() const
{
    std::scoped_lock hold(lock);
    return static_cast<int>(queue.size() + runningJobs.size());
}

bool WorkerPool::removeAllJobs(bool interrupt, std::chrono::milliseconds timeout)
{
    std::unique_lock hold(lock);
    const auto removed = takeQueue(interrupt);
    hold.unlock();
    deleteOwnedJobs(removed);
    hold.lock();
    // Looks at running jobs only: without interrupt, one that asks to run again returns to the
    // queue and does not hold this up.
    return jobEnded.wait_for(hold, timeout, [this] { return runningJobs.empty(); });
}

// Called with the lock held.
std::deque<WorkerPool::QueuedJob> WorkerPool::takeQueue(bool interruptRunning)
{
    std::deque<QueuedJob> taken;
    taken.swap(queue);
    if (interruptRunning)
        for (const auto& running : runningJobs)
            running.job->signalJobShouldExit();
    return taken;
}

void WorkerPool::deleteOwnedJobs(const std::deque<QueuedJob>& jobs)
{
    for (const auto& queued : jobs)
        if (queued.owned)
            delete queued.job;
}

bool WorkerPool::waitForFirstJobToFinish(std::chrono::milliseconds timeout)
{
    std::unique_lock hold(lock);
    const QueuedJob* first = !runningJobs.empty() ? &runningJobs.front() : !queue.empty() ? &queue.front() : nullptr;
    if (first == nullptr)
        return true;
    // Copied because the wait releases the lock, after which first may point at a removed entry. A
    // requeued job keeps its serial, so the wait lasts until it really ends.
    const auto serial = first->serial;
    return jobEnded.wait_for(hold, timeout, [&] { return !holds(serial); });
}

bool WorkerPool::holds(std::uint64_t serial) const
{
    const auto same = [serial](const QueuedJob& queued) { return queued.serial == serial; };
    return std::any_of(runningJobs.begin(), runningJobs.end(), same) || std::any_of(queue.begin(), queue.end(), same);
}

// Called with the lock held. A thread that left its slot has given up the lock for good and is only
// ending, so joining it here cannot wait on this pool.
void WorkerPool::startWorker(Worker& worker)
{
    // A slot whose thread timed out still holds a joinable std::thread, and assigning over that
    // would terminate the process.
    if (worker.thread.joinable())
        worker.thread.join();
    // Set before the thread runs, so the next addJob cannot pick this slot too.
    worker.alive = true;
    worker.thread = std::thread([this, &worker] { runWorker(worker); });
}

void WorkerPool::runWorker(Worker& worker)
{
    if (share == ThreadShare::lowest)
        osal::lowerCurrentThreadToLowestPriority();
    std::unique_lock hold(lock);
    while (waitForJob(hold))
    {
        const QueuedJob next = queue.front();
        queue.pop_front();
        runningJobs.push_back(next);
        hold.unlock();
        const auto status = next.job->runJob();
        hold.lock();
        // Removal and any requeueing happen under one hold of the lock, so waiters do not see the
        // job missing in between.
        std::erase_if(runningJobs, [&](const QueuedJob& running) { return running.serial == next.serial; });
        finishJob(hold, next, status);
        jobEnded.notify_all();
    }
    // Still under the lock that ended the wait, so addJob sees this thread either as waiting or as
    // a free slot.
    worker.alive = false;
}

// Waits up to the idle timeout for a job; false when none came or the pool is stopping.
bool WorkerPool::waitForJob(std::unique_lock<std::mutex>& hold)
{
    ++waitingWorkers;
    const bool jobQueued = jobAdded.wait_for(hold, idleTimeout, [this] { return stopping || !queue.empty(); });
    --waitingWorkers;
    // Stopping wins even when a job is queued.
    return jobQueued && !stopping;
}

void WorkerPool::finishJob(std::unique_lock<std::mutex>& hold, QueuedJob done, juce::ThreadPoolJob::JobStatus status)
{
    if (status == juce::ThreadPoolJob::jobNeedsRunningAgain && !stopping && !done.job->shouldExit())
    {
        queue.push_back(done);
        return;
    }
    if (done.owned)
    {
        hold.unlock();
        delete done.job;
        hold.lock();
    }
}
} // namespace workers

workers::WorkerPool& getWorkerThreadPool()
{
    static workers::WorkerPool pool(2, std::chrono::milliseconds(5000));
    return pool;
}
