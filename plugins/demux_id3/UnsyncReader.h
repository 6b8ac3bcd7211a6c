#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <cstdint>

namespace quellor
{
// Reads an ID3v2 tag's bytes up to its stated end. While de-unsynchronising, a zero byte that
// follows 0xFF is dropped (the tag writer inserted it so that no false frame sync appears).
class UnsyncReader
{
public:
    UnsyncReader(SeekableReadInterface& reader, std::int64_t position, std::int64_t end);

    // The next byte, or -1 at the end.
    int next();
    // Reads up to length bytes into buffer; returns how many arrived.
    int read(std::uint8_t* buffer, int length);
    // Passes over length bytes (read through while de-unsynchronising); false when the end came first.
    bool skip(std::int64_t length);
    // Goes on from a raw position with nothing buffered.
    void restartAt(std::int64_t position);
    // Raw position in the file.
    std::int64_t position() const { return at; }
    std::int64_t end() const { return limit; }
    void setUnsynchronising(bool on) { unsynchronising = on; }
    bool isUnsynchronising() const { return unsynchronising; }

private:
    int nextRaw();

    SeekableReadInterface& reader;
    std::int64_t at;
    std::int64_t limit;
    bool unsynchronising = false;
    bool afterFF = false;
    std::uint8_t buffer[4096];
    int buffered = 0;
    int used = 0;
};
} // namespace quellor
