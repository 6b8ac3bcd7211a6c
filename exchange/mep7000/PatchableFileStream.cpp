/*
 * Collects writes in one memory window over the file, starting at bufferStart, and lets the
 * position move freely inside it. Leaving the window writes it out and starts a new one.
 */
#include "exchange/mep7000/PatchableFileStream.h"

#include <algorithm>
#include <cstring>

namespace mep7000
{
PatchableFileStream::PatchableFileStream(const juce::File& path, size_t bufferSize) : file(path, 0), buffer(bufferSize)
{
    failed = !file.openedOk() || !file.setPosition(0) || !file.truncate().wasOk();
}

PatchableFileStream::~PatchableFileStream()
{
    writeBuffer();
}

void PatchableFileStream::writeBuffer()
{
    // After one failure nothing more is written, and failed is never cleared. All used bytes go
    // out, even those past a cursor that was moved back.
    if (used > 0 && file.openedOk())
        failed = failed || !file.setPosition(bufferStart) || !file.write(buffer.data(), used);
    bufferStart += static_cast<juce::int64>(cursor);
    used = cursor = 0;
}

void PatchableFileStream::flush()
{
    const auto position = getPosition();
    const auto end = bufferStart + static_cast<juce::int64>(used);
    // writeBuffer advances bufferStart by cursor, so the cursor goes to the end of the data first.
    // With bufferStart 1000, used 40 and cursor 10, bufferStart becomes 1040 and setPosition then
    // returns to 1010.
    cursor = used;
    writeBuffer();
    file.flush();
    setPosition(std::min(position, end));
}

bool PatchableFileStream::setPosition(juce::int64 position)
{
    if (position >= bufferStart && position <= bufferStart + static_cast<juce::int64>(used))
    {
        cursor = static_cast<size_t>(position - bufferStart);
        return true;
    }
    cursor = used;
    writeBuffer();
    bufferStart = position;
    return true;
}

bool PatchableFileStream::write(const void* data, size_t bytes)
{
    const auto* source = static_cast<const char*>(data);
    while (bytes > 0)
    {
        if (cursor == buffer.size())
            writeBuffer();
        const size_t part = std::min(bytes, buffer.size() - cursor);
        std::memcpy(buffer.data() + cursor, source, part);
        cursor += part;
        used = std::max(used, cursor);
        source += part;
        bytes -= part;
    }
    return !failed;
}
} // namespace mep7000
