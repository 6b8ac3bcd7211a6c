#pragma once

#include <atomic>

// Hands what a thread's run() did to the thread that waited for it to end. JUCE waits for a thread by
// polling a flag in code the thread sanitizer does not watch, so without the fence the memory the run
// touched looks unsynchronised when the waiter frees it. It costs one store as run() ends and one load
// after the wait.
//
//     void run() override { const auto passage = runEnd.enter(); ... }
//     ~Worker() override { stopThread(timeout); runEnd.passedAfterTheThreadEnded(); }
class RunEndFence
{
public:
    // Held for the whole of run(): its end (a return or a throw) passes the fence.
    class Passage
    {
    public:
        explicit Passage(RunEndFence& fence) : fence(fence) {}
        ~Passage() { fence.runsEnded.fetch_add(1, std::memory_order_release); }
        Passage(const Passage&) = delete;
        Passage& operator=(const Passage&) = delete;

    private:
        RunEndFence& fence;
    };

    [[nodiscard]] Passage enter() { return Passage(*this); }

    // Called once the wait for the thread returned: everything the ended runs did is now visible.
    void passedAfterTheThreadEnded() const { static_cast<void>(runsEnded.load(std::memory_order_acquire)); }

private:
    std::atomic<unsigned> runsEnded{0};
};
