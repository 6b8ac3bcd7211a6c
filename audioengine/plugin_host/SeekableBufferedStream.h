#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>

namespace quellor
{
// A block cache in front of another reader (borrowed): serves the containers' small reads from
// aligned 4096-byte reads of the inner reader, which moves only when the cache is filled or
// bypassed. Reads spanning more than two blocks go straight to the inner reader. The inner length is
// asked when first needed and again only when a seek or read reaches past it (a file asks the file
// system each time), so a file that grows is still read to its new end.
class SeekableBufferedStream : public SeekableReadInterface
{
public:
    static constexpr std::int64_t blockSize = 4096;

    explicit SeekableBufferedStream(SeekableReadInterface* inner) : inner(inner) {}

    std::int64_t getLength() override { return lengthReaching(0); }
    std::int64_t getPosition() override { return position; }
    // Clamps into [0, length].
    std::int64_t setPosition(std::int64_t newPosition) override;
    // Clamps into [0, length] and empties the cache.
    std::int64_t skip(std::int64_t delta) override;
    int read(void* buffer, int length) override;

private:
    // The inner length, asked again when end lies past the length last seen.
    std::int64_t lengthReaching(std::int64_t end);
    // Reads [at, at + count) from the inner reader into out; returns the bytes read.
    int readDirect(std::uint8_t* out, std::int64_t at, std::int64_t count);
    // Loads the block that starts at blockStart.
    void fillCache(std::int64_t blockStart);
    // Copies what the cache holds of [at, at + count) into out; returns the bytes copied.
    int copyFromCache(std::uint8_t* out, std::int64_t at, std::int64_t count) const;
    bool cacheHolds(std::int64_t at) const { return at >= cacheStart && at < cacheEnd; }

    SeekableReadInterface* inner;
    std::uint8_t cache[blockSize] = {};
    std::int64_t cacheStart = 0;
    std::int64_t cacheEnd = 0;
    std::int64_t position = 0;
    std::int64_t knownLength = -1; // none asked yet
};
} // namespace quellor
