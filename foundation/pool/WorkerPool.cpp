#include "foundation/pool/WorkerPool.h"

#include <algorithm>

namespace workers
{
WorkerPool::WorkerPool(int maximumThreads, std::chrono::milliseconds idle)
    : idleTimeout(idle), workers(static_cast<std::size_t>(std::max(1, maximumThreads)))
{
}

WorkerPool::~WorkerPool()
{
    std::deque<QueuedJob> unstarted;
    {
        std::scoped_lock hold(lock);
        stopping = true;
        unstarted.swap(queue);
        for (auto* job : runningJobs)
            job->signalJobShouldExit();
    }
    jobAdded.notify_all();
    for (const auto& queued : unstarted)
        if (queued.owned)
            delete queued.job;
    // No thread starts once stopping is set, so the thread members no longer change.
    for (auto& worker : workers)
        if (worker.thread.joinable())
            worker.thread.join();
}

void WorkerPool::addJob(juce::ThreadPoolJob* job, bool deleteJobWhenFinished)
{
    std::scoped_lock hold(lock);
    queue.push_back({job, deleteJobWhenFinished});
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

// Called with the lock held. A thread that left its slot has given up the lock for good and is only
// ending, so joining it here cannot wait on this pool.
void WorkerPool::startWorker(Worker& worker)
{
    if (worker.thread.joinable())
        worker.thread.join();
    worker.alive = true;
    worker.thread = std::thread([this, &worker] { runWorker(worker); });
}

void WorkerPool::runWorker(Worker& worker)
{
    std::unique_lock hold(lock);
    while (waitForJob(hold))
    {
        const QueuedJob next = queue.front();
        queue.pop_front();
        runningJobs.push_back(next.job);
        hold.unlock();
        const auto status = next.job->runJob();
        hold.lock();
        std::erase(runningJobs, next.job);
        finishJob(hold, next, status);
    }
    worker.alive = false;
}

// Waits up to the idle timeout for a job; false when none came or the pool is stopping.
bool WorkerPool::waitForJob(std::unique_lock<std::mutex>& hold)
{
    ++waitingWorkers;
    const bool jobQueued = jobAdded.wait_for(hold, idleTimeout, [this] { return stopping || !queue.empty(); });
    --waitingWorkers;
    return jobQueued && !stopping;
}

void WorkerPool::finishJob(std::unique_lock<std::mutex>& hold, QueuedJob done, juce::ThreadPoolJob::JobStatus status)
{
    if (status == juce::ThreadPoolJob::jobNeedsRunningAgain && !stopping)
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
