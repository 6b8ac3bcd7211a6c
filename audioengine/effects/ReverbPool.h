#pragma once

#include "audioengine/effects/LendingPool.h"
#include "audioengine/effects/ReverbModel.h"

namespace vexolin::audioengine
{
// The process-wide reverb cores that running reverb effects borrow: made once, with the count of
// the first call, at the engine sample rate and block size of that moment, each with a 20 ms
// pre-delay.
class ReverbPool : public LendingPool<ReverbModel>
{
public:
    static constexpr int defaultCount = 4;

    static ReverbPool& getInstance(int count = defaultCount);

private:
    explicit ReverbPool(int count);
};
} // namespace vexolin::audioengine
