/*
 * The pool is exercised with small jobs whose bodies signal events, so a test knows where a job is
 * before it looks at the pool. Gates hold threads busy while thread and job counts are checked,
 * and release them when the test wants the pool to move on. What a pool thread does after a job's
 * last signal is polled with a deadline instead. The cases cover starting and ending threads,
 * rerunning and owning jobs, removal, waiting and destruction.
 */
#include "foundation/pool/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Status = juce::ThreadPoolJob::JobStatus;

// A job running a given body; it counts its runs and reports its deletion.
class FunctionJob : public juce::ThreadPoolJob
{
public:
    // The flag is not owned and must outlive the job, whose destructor sets it. Null means that
    // nobody asks about the deletion.
    explicit FunctionJob(std::function<Status(FunctionJob&)> jobBody, std::atomic<bool>* deletedFlag = nullptr)
        : ThreadPoolJob("test job"), body(std::move(jobBody)), deleted(deletedFlag)
    {
    }
    ~FunctionJob() override
    {
        if (deleted != nullptr)
            deleted->store(true);
    }

    Status runJob() override
    {
        // Counted before the body runs, so a body sees 1 during its first run.
        ++runs;
        return body(*this);
    }

    // Atomic because pool threads count while the test's thread reads.
    std::atomic<int> runs{0};

private:
    std::function<Status(FunctionJob&)> body;
    std::atomic<bool>* deleted;
};

// A job that stays on its thread until released, so a test can keep a thread busy.
struct Gate
{
    juce::WaitableEvent entered, released;

    // Makes a new heap job on each call. The tests pass it to addJob with true, which leaves its
    // deletion to the pool.
    FunctionJob* job()
    {
        return new FunctionJob([this](FunctionJob&) {
            entered.signal();
            // The limit lets the job end by itself after 5 s if a failed assertion leaves the gate
            // unreleased.
            released.wait(5000);
            return juce::ThreadPoolJob::jobHasFinished;
        });
    }
};

// For what a pool thread does after its job has signalled (ending when idle, deleting the job),
// which no event reports.
bool eventually(const std::function<bool()>& condition)
{
    // A steady clock keeps the 5 s limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Short enough for a thread to end during a test. The other tests give 10 s instead, so that no
// idle thread ends while they count.
constexpr auto shortIdle = 20ms;
} // namespace

TEST(WorkerPoolThreads, ThreadsStartOnlyWhenAJobFindsNoFreeThread)
{
    workers::WorkerPool pool(2, 10s);
    EXPECT_EQ(pool.getNumThreads(), 0) << "no thread before the first job";

    Gate first, second;
    pool.addJob(first.job(), true);
    // The second job may only be added once the first is on its thread; otherwise the thread count
    // would not show that a busy thread caused the second start.
    ASSERT_TRUE(first.entered.wait(5000));
    EXPECT_EQ(pool.getNumThreads(), 1);

    pool.addJob(second.job(), true);
    ASSERT_TRUE(second.entered.wait(5000));
    EXPECT_EQ(pool.getNumThreads(), 2) << "the first thread was busy";

    juce::WaitableEvent thirdRan;
    pool.addJob(new FunctionJob([&](FunctionJob&) {
                    thirdRan.signal();
                    return juce::ThreadPoolJob::jobHasFinished;
                }),
                true);
    EXPECT_FALSE(thirdRan.wait(50)) << "both threads are busy and there is no third";
    EXPECT_EQ(pool.getNumThreads(), 2);

    first.released.signal();
    EXPECT_TRUE(thirdRan.wait(5000)) << "the freed thread takes the waiting job";
    second.released.signal();
}

TEST(WorkerPoolThreads, IdleThreadsEndAndAJobLaterStartsOneAgain)
{
    workers::WorkerPool pool(2, shortIdle);
    for (int round = 0; round < 3; ++round)
    {
        juce::WaitableEvent ran;
        pool.addJob(new FunctionJob([&](FunctionJob&) {
                        ran.signal();
                        return juce::ThreadPoolJob::jobHasFinished;
                    }),
                    true);
        ASSERT_TRUE(ran.wait(5000)) << "round " << round;
        // Reaching zero in every round means that the job of the next round cannot reuse a thread
        // and has to start one.
        EXPECT_TRUE(eventually([&] { return pool.getNumThreads() == 0; })) << "round " << round;
    }
}

TEST(WorkerPoolThreads, RunAgainJobRunsUntilFinishedAndOnlyOwnedJobsAreDeleted)
{
    juce::WaitableEvent keptDone;
    FunctionJob kept([&](FunctionJob&) {
        keptDone.signal();
        return juce::ThreadPoolJob::jobHasFinished;
    });
    workers::WorkerPool pool(2, 10s); // ends before the caller's job, as a pool must
    std::atomic<bool> ownedDeleted{false};
    juce::WaitableEvent ownedDone;
    pool.addJob(new FunctionJob(
                    [&](FunctionJob& job) {
                        // Runs 1 and 2 ask for another run and run 3 signals and finishes, so the
                        // event also proves that the job was rerun.
                        if (job.runs < 3)
                            return juce::ThreadPoolJob::jobNeedsRunningAgain;
                        ownedDone.signal();
                        return juce::ThreadPoolJob::jobHasFinished;
                    },
                    &ownedDeleted),
                true);
    ASSERT_TRUE(ownedDone.wait(5000));

    pool.addJob(&kept, false);
    ASSERT_TRUE(keptDone.wait(5000));

    // The job signals from inside its body, before the pool can delete it, so the deletion has to
    // be polled for.
    EXPECT_TRUE(eventually([&] { return ownedDeleted.load(); })) << "the pool deletes a finished job it owns";
    EXPECT_EQ(kept.runs, 1) << "the caller's job is left to the caller";
}

TEST(WorkerPoolThreads, DestructionStopsRunningJobsAndDeletesWaitingOnes)
{
    // Declared outside the block because the waiting job's flag is set while the pool is being
    // destroyed.
    std::atomic<bool> waitingDeleted{false}, waitingRan{false};
    {
        // With a single thread the second job has to stay queued behind the first, which only ends
        // when asked to exit.
        workers::WorkerPool pool(1, 10s);
        juce::WaitableEvent started;
        pool.addJob(new FunctionJob([&](FunctionJob& job) {
                        started.signal();
                        while (!job.shouldExit())
                            std::this_thread::yield();
                        // Asks for another run even after the exit request. Destruction has to end
                        // the job all the same, or the block would never be left.
                        return juce::ThreadPoolJob::jobNeedsRunningAgain;
                    }),
                    true);
        pool.addJob(new FunctionJob(
                        [&](FunctionJob&) {
                            waitingRan = true;
                            return juce::ThreadPoolJob::jobHasFinished;
                        },
                        &waitingDeleted),
                    true);
        // Makes sure that destruction meets one running job and one waiting job, not two queued
        // ones.
        ASSERT_TRUE(started.wait(5000));
    }
    EXPECT_TRUE(waitingDeleted);
    EXPECT_FALSE(waitingRan);
}

TEST(WorkerPoolThreads, RemovingAllJobsInterruptsTheRunningOneAndDeletesTheQueued)
{
    workers::WorkerPool pool(1, 10s);
    juce::WaitableEvent started;
    std::atomic<bool> runningDeleted{false}, queuedDeleted{false};
    pool.addJob(new FunctionJob(
                    [&](FunctionJob& job) {
                        started.signal();
                        while (!job.shouldExit())
                            std::this_thread::yield();
                        return juce::ThreadPoolJob::jobNeedsRunningAgain; // asked to exit: not run again
                    },
                    &runningDeleted),
                true);
    pool.addJob(new FunctionJob([](FunctionJob&) { return juce::ThreadPoolJob::jobHasFinished; }, &queuedDeleted), true);
    ASSERT_TRUE(started.wait(5000));
    // The running job counts as well as the queued one.
    EXPECT_EQ(pool.getNumJobs(), 2);

    // True asks the running job to exit, which ends its loop; the time is the longest the call
    // waits for that.
    EXPECT_TRUE(pool.removeAllJobs(true, 5000ms));
    EXPECT_TRUE(queuedDeleted);
    // The queued job is gone when the call returns, but the running one is deleted by its own
    // thread, possibly a little later.
    EXPECT_TRUE(eventually([&] { return runningDeleted.load(); }));
    EXPECT_EQ(pool.getNumJobs(), 0);
}

TEST(WorkerPoolThreads, RemovingWithoutInterruptGivesUpWaitingAfterTheTimeout)
{
    workers::WorkerPool pool(1, 10s);
    Gate gate;
    pool.addJob(gate.job(), true);
    ASSERT_TRUE(gate.entered.wait(5000));
    // False leaves the running job alone. It is held by the gate, so the 20 ms pass and the call
    // reports failure.
    EXPECT_FALSE(pool.removeAllJobs(false, 20ms)) << "the running job was not asked to stop";
    gate.released.signal();
    EXPECT_TRUE(pool.waitForFirstJobToFinish(5000ms));
    EXPECT_EQ(pool.getNumJobs(), 0);
}

TEST(WorkerPoolThreads, WaitingForTheFirstJobEndsWhenItEndsNotTheOthers)
{
    // Two threads, so both jobs run together and the first stays the oldest until it is released,
    // whenever the waiter happens to look.
    workers::WorkerPool pool(2, 10s);
    Gate first, second;
    pool.addJob(first.job(), true);
    pool.addJob(second.job(), true);
    ASSERT_TRUE(first.entered.wait(5000));
    ASSERT_TRUE(second.entered.wait(5000));
    // Both jobs are held, so the wait runs out and returns false.
    EXPECT_FALSE(pool.waitForFirstJobToFinish(20ms));

    // Waits on another thread, because this one has to release the gates meanwhile.
    auto waiter = std::async(std::launch::async, [&] { return pool.waitForFirstJobToFinish(5000ms); });
    second.released.signal();
    // Once the count is down to 1 the second job has left the pool, so a waiter still pending
    // below is waiting for the first job.
    EXPECT_TRUE(eventually([&] { return pool.getNumJobs() == 1; }));
    EXPECT_EQ(waiter.wait_for(50ms), std::future_status::timeout) << "the second job's end ended the wait";
    first.released.signal();
    EXPECT_TRUE(waiter.get());
    EXPECT_EQ(pool.getNumJobs(), 0);
    EXPECT_TRUE(pool.waitForFirstJobToFinish(0ms)) << "an empty pool has nothing to wait for";
}

TEST(WorkerPoolThreads, ProcessPoolRunsJobs)
{
    workers::WorkerPool& pool = getWorkerThreadPool();
    // Both calls must return the same pool, so its threads are shared by all callers.
    EXPECT_EQ(&getWorkerThreadPool(), &pool);
    juce::WaitableEvent ran;
    pool.addJob(new FunctionJob([&](FunctionJob&) {
                    ran.signal();
                    return juce::ThreadPoolJob::jobHasFinished;
                }),
                true);
    EXPECT_TRUE(ran.wait(5000));
}
