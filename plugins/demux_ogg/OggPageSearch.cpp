#include "plugins/demux_ogg/OggPageSearch.h"

#include "plugins/demux_ogg/OggInstance.h"

namespace quellor
{
namespace
{
// The granule of the page, or of the first page after it that has one.
std::int64_t granuleAtOrAfter(const std::vector<std::int64_t>& granules, std::size_t page)
{
    while (page + 1 < granules.size() && granules[page] == OggInstance::noGranule)
        ++page;
    return granules[page];
}

// The first page whose granule satisfies pred (granules are non-decreasing); the count when none.
template <typename Pred>
std::size_t firstPageWhere(const std::vector<std::int64_t>& granules, Pred pred)
{
    std::size_t low = 0;
    std::size_t high = granules.size();
    while (low < high)
    {
        const std::size_t middle = low + (high - low) / 2;
        if (pred(granuleAtOrAfter(granules, middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}
} // namespace

std::size_t oggPageForFrame(const std::vector<std::int64_t>& granules, std::int64_t frame)
{
    std::size_t after = firstPageWhere(granules, [frame](std::int64_t granule) { return granule > frame; });
    if (after == granules.size())
        after = granules.size() - 1;
    std::size_t page = after > 0 ? after - 1 : 0;
    while (page > 0 && granules[page] == OggInstance::noGranule)
        --page;
    return page;
}

std::size_t oggEndPageForFrame(const std::vector<std::int64_t>& granules, std::int64_t frame)
{
    std::size_t page = firstPageWhere(granules, [frame](std::int64_t granule) { return granule >= frame; });
    if (page == granules.size())
        return granules.size() - 1;
    while (page + 1 < granules.size() && granules[page] == OggInstance::noGranule)
        ++page;
    return page;
}
} // namespace quellor
