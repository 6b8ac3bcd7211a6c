#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// A reader/writer lock with the re-entry rules the repository's callers rely on: a thread may take
// read or write again while it holds either, and the only reader may become the writer. Writers
// waiting keep new readers out. It is built on standard primitives (not juce::ReadWriteLock) so that
// the thread sanitizer sees every hand-over, and it can tell whether the calling thread writes.
class RecursiveReadWriteLock
{
public:
    void enterRead();
    void exitRead();
    void enterWrite();
    void exitWrite();

    bool isWriteLockedByThisThread() const;

private:
    bool canWrite(std::thread::id thread) const;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::map<std::thread::id, int> readers; // read holds per thread
    std::thread::id writer;
    int writeHolds = 0;
    int waitingWriters = 0;
};
