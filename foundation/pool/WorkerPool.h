#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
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
// jobNeedsRunningAgain goes to the back of the queue. Jobs run in the order added.
class WorkerPool
{
public:
    WorkerPool(int maximumThreads, std::chrono::milliseconds idleTimeout);

    // Asks every running job to exit (shouldExit), deletes the owned jobs not yet started and waits
    // for the threads to end.
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void addJob(juce::ThreadPoolJob* job, bool deleteJobWhenFinished);

    // The threads alive now.
    int getNumThreads() const;

private:
    struct QueuedJob
    {
        juce::ThreadPoolJob* job;
        bool owned;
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

    const std::chrono::milliseconds idleTimeout;
    mutable std::mutex lock;
    std::condition_variable jobAdded;
    std::deque<QueuedJob> queue;
    std::vector<juce::ThreadPoolJob*> runningJobs;
    std::vector<Worker> workers;
    int waitingWorkers = 0;
    bool stopping = false;
};
} // namespace workers

// The process-wide pool: 2 threads, each ending after 5000 ms without work; built on first use and
// destroyed at exit.
workers::WorkerPool& getWorkerThreadPool();
