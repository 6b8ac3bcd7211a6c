#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace workers
{
// A pool of juce::ThreadPoolJob runners whose threads start only when a job arrives and no thread is
// free, and end after idleTimeout without work (JUCE's own pool keeps its threads for its lifetime).
// A job that returns jobHasFinished is deleted when the pool owns it; one that returns
// jobNeedsRunningAgain goes to the back of the queue, unless it has been asked to exit: then it ends as
// if finished. Jobs run in the order added.
class WorkerPool
{
public:
    enum class ThreadShare
    {
        normal,
        lowest // each thread lowers itself (osal::lowerCurrentThreadToLowestPriority)
    };

    WorkerPool(int maximumThreads, std::chrono::milliseconds idleTimeout, ThreadShare share = ThreadShare::normal);

    // Asks every running job to exit (shouldExit), deletes the owned jobs not yet started and waits
    // for the threads to end.
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void addJob(juce::ThreadPoolJob* job, bool deleteJobWhenFinished);

    // The threads alive now.
    int getNumThreads() const;
    // The jobs queued or running now.
    int getNumJobs() const;
    // Deletes the owned queued jobs (forgets the others); with interrupt asks the running ones to exit.
    // Then waits up to timeout for the running ones to end; true when none is left running.
    bool removeAllJobs(bool interrupt, std::chrono::milliseconds timeout);
    // Waits up to timeout until the oldest job now in the pool (running, else queued) has ended;
    // true when it has, or when there was none.
    bool waitForFirstJobToFinish(std::chrono::milliseconds timeout);

private:
    struct QueuedJob
    {
        juce::ThreadPoolJob* job;
        bool owned;
        std::uint64_t serial; // tells a job apart from a later one at the same address
    };

    struct Worker
    {
        std::thread thread;
        bool alive = false;
    };

    void startWorker(Worker& worker);
    void runWorker(Worker& worker);
    bool waitForJob(std::unique_lock<std::mutex>& hold);
    void finishJob(std::unique_lock<std::mutex>& hold, QueuedJob done, juce::ThreadPoolJob::JobStatus status);
    bool holds(std::uint64_t serial) const;
    // Empties the queue (with interruptRunning, asks the running jobs to exit); the lock is held.
    std::deque<QueuedJob> takeQueue(bool interruptRunning);
    static void deleteOwnedJobs(const std::deque<QueuedJob>& jobs);

    const std::chrono::milliseconds idleTimeout;
    const ThreadShare share;
    mutable std::mutex lock;
    std::condition_variable jobAdded;
    std::condition_variable jobEnded;
    std::deque<QueuedJob> queue;
    std::vector<QueuedJob> runningJobs; // oldest first
    std::uint64_t nextSerial = 0;
    std::vector<Worker> workers;
    int waitingWorkers = 0;
    bool stopping = false;
};
} // namespace workers

// The process-wide pool: 2 threads, each ending after 5000 ms without work; built on first use and
// destroyed at exit.
workers::WorkerPool& getWorkerThreadPool();
