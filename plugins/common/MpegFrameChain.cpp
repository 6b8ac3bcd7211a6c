#include "plugins/common/MpegFrameChain.h"

#include "plugins/common/MpegHeader.h"

#include <array>
#include <vector>

namespace quellor
{
namespace
{
constexpr int frequentClassCount = 3; // headers of a class seen fewer times are taken as noise
constexpr std::size_t minimumTailBytes = 1024;
constexpr std::size_t longestFreeFormatFrame = 2047;

struct Candidate
{
    std::size_t offset;
    std::uint32_t bits;
    MpegHeader header;
    int headerClass;
};

// Every valid header in the buffer. A header whose four bytes all lie in the buffer counts, so
// that a chain whose next frame starts in the last five bytes still reaches the end.
std::vector<Candidate> findCandidates(const std::uint8_t* buffer, std::size_t n)
{
    std::vector<Candidate> candidates;
    for (std::size_t j = 0; j + mpegHeaderSize <= n; ++j)
    {
        if (buffer[j] != 0xff || buffer[j + 1] < 0xe0)
            continue;
        const std::uint32_t bits = mpegHeaderBits(buffer + j);
        const MpegHeader header = MpegHeader::fromBits(bits);
        if (header.isValid())
            candidates.push_back({j, bits, header, header.headerClass()});
    }
    return candidates;
}

std::array<bool, mpegHeaderClassCount> frequentClasses(const std::vector<Candidate>& candidates)
{
    std::array<int, mpegHeaderClassCount> counts{};
    for (const Candidate& candidate : candidates)
        ++counts[std::size_t(candidate.headerClass)];
    std::array<bool, mpegHeaderClassCount> frequent{};
    for (std::size_t c = 0; c < counts.size(); ++c)
        frequent[c] = counts[c] >= frequentClassCount;
    return frequent;
}

// A frame with a bit rate: its successors must follow back to back, each of the same class.
bool chainsWithBitrate(const std::vector<Candidate>& candidates, std::size_t first, std::size_t n)
{
    const Candidate& start = candidates[first];
    std::size_t expected = start.offset + std::size_t(start.header.frameLength());
    int links = 0;
    for (std::size_t k = first + 1; k < candidates.size(); ++k)
    {
        const Candidate& next = candidates[k];
        if (next.offset < expected)
            continue;
        if (next.offset > expected || next.headerClass != start.headerClass)
            break;
        ++links;
        expected += std::size_t(next.header.frameLength());
    }
    return expected + mpegHeaderSize > n && links > 2;
}

// A free-format frame: the distance to the first plausible successor of its class fixes the length
// (without padding), which every later link must repeat. Returns that length, 0 for no chain.
std::size_t freeFormatChainLength(const std::vector<Candidate>& candidates, std::size_t first, std::size_t n)
{
    const Candidate& start = candidates[first];
    const std::size_t sideInfoGap = std::size_t(start.header.sideInfoSize()) + mpegHeaderSize;
    const std::size_t shortestFrame = start.header.version == MpegHeader::mpeg1 ? 32 : 24;
    std::size_t position = start.offset + std::size_t(start.header.paddingBytes());
    std::size_t length = 0;
    int links = 0;
    for (std::size_t k = first + 1; k < candidates.size(); ++k)
    {
        const Candidate& next = candidates[k];
        if (next.headerClass != start.headerClass || next.offset <= position + sideInfoGap)
            continue;
        if (length == 0)
        {
            const std::size_t distance = next.offset - position;
            if (distance > longestFreeFormatFrame || distance < shortestFrame)
                break;
            length = distance;
        }
        else if (next.offset < position + length)
            continue;
        else if (next.offset > position + length)
            break;
        position = next.offset + std::size_t(next.header.paddingBytes());
        ++links;
    }
    return position + length + mpegHeaderSize > n && links > 2 ? length : 0;
}

// An earlier frame of the same class that runs into the found one marks where the chain really
// began, before a damaged stretch broke it.
std::size_t chainStartOffset(const std::vector<Candidate>& candidates, std::size_t found)
{
    const Candidate& chain = candidates[found];
    for (std::size_t k = 0; k < found; ++k)
    {
        const Candidate& earlier = candidates[k];
        if (earlier.headerClass == chain.headerClass &&
            earlier.offset + std::size_t(earlier.header.frameLength()) > chain.offset)
            return earlier.offset;
    }
    return chain.offset;
}
} // namespace

std::int64_t findFrameChain(const std::uint8_t* buffer, std::size_t n, std::int64_t base, FrameChainResult& result)
{
    if (n < mpegHeaderSize)
        return -1;
    const std::vector<Candidate> candidates = findCandidates(buffer, n);
    const auto frequent = frequentClasses(candidates);
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const Candidate& candidate = candidates[i];
        if (!frequent[std::size_t(candidate.headerClass)])
            continue;
        const bool freeFormat = candidate.header.bitrateIndex == 0;
        const std::size_t freeLength = freeFormat ? freeFormatChainLength(candidates, i, n) : 0;
        if (freeFormat ? freeLength == 0 : !chainsWithBitrate(candidates, i, n))
            continue;
        // A chain found too near the end of what was read is not trusted.
        if (n < candidate.offset + minimumTailBytes || (freeFormat && n - candidate.offset < n / 4))
            return -1;
        result.firstHeader = candidate.bits;
        result.freeFormatLength = std::uint32_t(freeLength);
        const std::size_t chainStart = freeFormat ? candidate.offset : chainStartOffset(candidates, i);
        result.chainStart = std::uint32_t(base + std::int64_t(chainStart));
        return base + std::int64_t(candidate.offset);
    }
    return -1;
}
} // namespace quellor
