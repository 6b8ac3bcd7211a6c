/*
 * Keeps one mutex over a map of read holds per thread and a count of write holds, and lets waiting
 * threads test their condition again after each release.
 */
#include "musicdb/repository/RecursiveReadWriteLock.h"

void RecursiveReadWriteLock::enterRead()
{
    const auto thread = std::this_thread::get_id();
    std::unique_lock guard(mutex);
    // A thread that already holds the lock must not queue behind a waiting writer, which may
    // itself be waiting for that thread's read hold to end.
    const bool reentering = (writeHolds > 0 && writer == thread) || readers.count(thread) != 0;
    if (!reentering)
        changed.wait(guard, [this] { return writeHolds == 0 && waitingWriters == 0; });
    ++readers[thread];
}

void RecursiveReadWriteLock::exitRead()
{
    std::lock_guard guard(mutex);
    const auto reader = readers.find(std::this_thread::get_id());
    if (reader != readers.end() && --reader->second == 0)
        readers.erase(reader);
    changed.notify_all();
}

bool RecursiveReadWriteLock::canWrite(std::thread::id thread) const
{
    if (writeHolds > 0)
        return writer == thread;
    return readers.empty() || (readers.size() == 1 && readers.begin()->first == thread);
}

void RecursiveReadWriteLock::enterWrite()
{
    const auto thread = std::this_thread::get_id();
    std::unique_lock guard(mutex);
    ++waitingWriters;
    changed.wait(guard, [&] { return canWrite(thread); });
    --waitingWriters;
    writer = thread;
    ++writeHolds;
}

void RecursiveReadWriteLock::exitWrite()
{
    std::lock_guard guard(mutex);
    // Read holds of the writer stay in readers, so a thread that read before writing goes on as a
    // reader.
    if (--writeHolds == 0)
        writer = std::thread::id();
    changed.notify_all();
}

bool RecursiveReadWriteLock::isWriteLockedByThisThread() const
{
    std::lock_guard guard(mutex);
    return writeHolds > 0 && writer == std::this_thread::get_id();
}
