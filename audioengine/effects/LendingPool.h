#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace vexolin::audioengine
{
// A fixed set of objects that running effects borrow, made once and never added to. Lending and
// giving back are serialised by the pool's lock.
template <class T>
class LendingPool
{
public:
    // The first object not in use, now marked in use; null when all are lent out.
    T* acquire()
    {
        const std::lock_guard guard(lock);
        for (Entry& entry : entries)
            if (!entry.inUse)
            {
                entry.inUse = true;
                return entry.item.get();
            }
        return nullptr;
    }

    void release(T* item)
    {
        const std::lock_guard guard(lock);
        for (Entry& entry : entries)
            if (entry.item.get() == item)
                entry.inUse = false;
    }

    int size() const { return static_cast<int>(entries.size()); }

protected:
    // `make` builds each of the `count` objects.
    template <class Make>
    LendingPool(int count, Make&& make) : entries(static_cast<std::size_t>(count))
    {
        for (Entry& entry : entries)
            entry.item = make();
    }

private:
    struct Entry
    {
        bool inUse = false;
        std::unique_ptr<T> item;
    };

    std::mutex lock;
    std::vector<Entry> entries;
};
} // namespace vexolin::audioengine
