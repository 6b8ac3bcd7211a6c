#include "plugins/common/MpegFrameChain.h"

#include "plugins/common/MpegFrameHeader.h"

#include <array>
#include <vector>

namespace quellor
{
namespace
{
struct Candidate
{
    std::int64_t offset;
    MpegFrameHeader header;
};

constexpr int minimumClassCount = 3;
constexpr int minimumChainLength = 3;
constexpr std::int64_t trustedTail = 1024;
constexpr std::int64_t maximumFreeFormatLength = 2047;

std::vector<Candidate> findCandidates(const std::uint8_t* buffer, int n, std::array<int, mpegHeaderClassCount>& counts)
{
    std::vector<Candidate> candidates;
    for (int j = 0; j + 5 < n; ++j)
    {
        if (buffer[j] != 0xFF || buffer[j + 1] < 0xE0)
            continue;
        const MpegFrameHeader header{std::uint32_t(buffer[j]) << 24 | std::uint32_t(buffer[j + 1]) << 16 |
                                     std::uint32_t(buffer[j + 2]) << 8 | buffer[j + 3]};
        if (!header.valid())
            continue;
        candidates.push_back({j, header});
        ++counts[std::size_t(header.headerClass())];
    }
    return candidates;
}

// Frames of a fixed bit rate: each frame must start exactly where the one before ends.
bool chainsWithBitrate(const std::vector<Candidate>& candidates, std::size_t i, int n)
{
    const int headerClass = candidates[i].header.headerClass();
    std::int64_t expected = candidates[i].offset + candidates[i].header.frameLength();
    int chained = 0;
    for (std::size_t k = i + 1; k < candidates.size() && candidates[k].offset <= expected; ++k)
    {
        if (candidates[k].offset < expected)
            continue;
        if (candidates[k].header.headerClass() != headerClass)
            break;
        ++chained;
        expected += candidates[k].header.frameLength();
    }
    return expected + 4 > n && chained >= minimumChainLength;
}

// Free-format frames: the first distance between two frames fixes the frame length. Returns that
// length, 0 when the candidate does not chain.
std::uint32_t chainsFreeFormat(const std::vector<Candidate>& candidates, std::size_t i, int n)
{
    const MpegFrameHeader& first = candidates[i].header;
    const std::int64_t minimumLength = first.version() == 3 ? 32 : 24;
    const std::int64_t nearLimit = first.sideInformationSize() + 4;
    std::int64_t t = candidates[i].offset + first.padding();
    std::int64_t length = 0;
    int chained = 0;
    for (std::size_t k = i + 1; k < candidates.size(); ++k)
    {
        const Candidate& next = candidates[k];
        if (next.header.headerClass() != first.headerClass() || next.offset - t <= nearLimit)
            continue;
        if (length == 0)
        {
            const std::int64_t distance = next.offset - t;
            if (distance > maximumFreeFormatLength || distance < minimumLength)
                break;
            length = distance;
        }
        if (next.offset < t + length)
            continue;
        if (next.offset > t + length)
            break;
        t = next.offset + next.header.padding();
        ++chained;
    }
    return t + length + 4 > n && chained >= minimumChainLength ? std::uint32_t(length) : 0;
}

// The first earlier frame of the same class that reaches over the accepted one.
std::int64_t overlappingStart(const std::vector<Candidate>& candidates, std::size_t accepted)
{
    const int headerClass = candidates[accepted].header.headerClass();
    for (std::size_t k = 0; k < accepted; ++k)
        if (candidates[k].header.headerClass() == headerClass &&
            candidates[k].offset + candidates[k].header.frameLength() > candidates[accepted].offset)
            return candidates[k].offset;
    return candidates[accepted].offset;
}
} // namespace

std::int64_t findFrameChain(const std::uint8_t* buffer, int n, std::int64_t base, FrameChainResult& result)
{
    if (n < 4)
        return -1;
    std::array<int, mpegHeaderClassCount> counts{};
    const std::vector<Candidate> candidates = findCandidates(buffer, n, counts);
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const Candidate& candidate = candidates[i];
        if (counts[std::size_t(candidate.header.headerClass())] < minimumClassCount)
            continue;
        if (!candidate.header.freeFormat())
        {
            if (!chainsWithBitrate(candidates, i, n))
                continue;
            if (n < candidate.offset + trustedTail)
                return -1;
            result = {std::uint32_t(base + overlappingStart(candidates, i)), candidate.header.raw, 0};
            return base + candidate.offset;
        }
        const std::uint32_t length = chainsFreeFormat(candidates, i, n);
        if (length == 0)
            continue;
        if (n < candidate.offset + trustedTail || n - candidate.offset < n / 4)
            return -1;
        result = {std::uint32_t(base + candidate.offset), candidate.header.raw, length};
        return base + candidate.offset;
    }
    return -1;
}
} // namespace quellor
