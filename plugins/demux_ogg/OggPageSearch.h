#pragma once

#include <cstdint>
#include <vector>

namespace quellor
{
// Searches in one stream's page granules (-1: no packet ends on the page; never empty).

// The page to start decoding at for frame: the page before the first whose granule exceeds the
// frame, stepping back over pages without a granule. A frame past the last granule gives the
// second-to-last page.
std::size_t oggPageForFrame(const std::vector<std::int64_t>& granules, std::int64_t frame);

// The first page whose granule reaches frame, then forward over pages without a granule; the last
// page when none does.
std::size_t oggEndPageForFrame(const std::vector<std::int64_t>& granules, std::int64_t frame);
} // namespace quellor
