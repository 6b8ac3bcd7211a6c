#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Reads one zlib stream (RFC 1950) held whole in memory, checking what JUCE's decompressing stream
// lets pass: the Adler-32 checksum at the stream's end, and that no byte follows that end.
class CheckedZlibReader
{
public:
    explicit CheckedZlibReader(juce::MemoryBlock compressed);
    ~CheckedZlibReader();

    // Inflates exactly `count` bytes into `destination`; false when the stream is damaged or ends first.
    bool read(void* destination, std::size_t count);
    // True when the stream ends right after what was read, its checksum holds and nothing follows it.
    bool endsHere();

private:
    // Inflates into `destination` until it is full or the stream ends; false on damage.
    bool inflateInto(void* destination, std::size_t count);

    juce::MemoryBlock compressed;
    struct Inflater;
    std::unique_ptr<Inflater> inflater;
};
