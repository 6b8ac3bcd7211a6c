#pragma once

#include "audioengine/effects/ReverbModel.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vexolin::audioengine
{
// The process-wide reverb cores that running reverb effects borrow: made once, with the count of
// the first call, at the engine sample rate and block size of that moment, each with a 20 ms
// pre-delay. Borrowing and giving back are serialised by the pool's lock.
class ReverbPool
{
public:
    static constexpr int defaultCount = 4;

    static ReverbPool& getInstance(int count = defaultCount);

    // The first core not in use, now marked in use; null when all are lent out.
    ReverbModel* acquire();
    void release(ReverbModel* model);

private:
    explicit ReverbPool(int count);

    struct Entry
    {
        bool inUse = false;
        std::unique_ptr<ReverbModel> model;
    };

    std::mutex lock;
    std::vector<Entry> entries;
};
} // namespace vexolin::audioengine
