#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace mep7000
{
// Writes one atom of the MEP-7000 library files: a four-character tag, the header size and the total
// size (both little-endian int32), the atom's own header fields and then its payload. The two sizes
// start as placeholders 0 and are patched by seeking back, so no atom is built in memory. A parent
// atom may live in another file: it only learns its children's total sizes through commit.
class AtomWriter
{
public:
    AtomWriter(const char* tag, juce::OutputStream& stream, AtomWriter* parent);
    ~AtomWriter();

    // Little-endian header fields and payload values.
    void writeInt32(int value) { check(stream.writeInt(value)); }
    void writeInt16(int value) { check(stream.writeShort(static_cast<short>(value))); }
    void writeByte(int value) { check(stream.writeByte(static_cast<char>(value))); }

    // Patches the header size: the bytes from the atom's start to the current position.
    void endHeader();
    // Counts bytes that this atom wrote itself after its header.
    void addPayload(juce::int64 bytes) { payloadSize += bytes; }
    // Patches the total size and adds it to the parent's payload, once.
    void commit();
    // Overwrites the int32 at offset from the atom's start and returns to the current position.
    void patchInt32(juce::int64 offset, juce::int64 value);

    juce::OutputStream& getStream() { return stream; }
    juce::int64 getStart() const { return start; }

    AtomWriter(const AtomWriter&) = delete;
    AtomWriter& operator=(const AtomWriter&) = delete;

private:
    void check(bool written);

    juce::OutputStream& stream;
    const juce::int64 start;
    juce::int64 headerSize = 0;
    juce::int64 payloadSize = 0;
    AtomWriter* parent;
    bool headerWritten = false;
    bool committed = false;
};
} // namespace mep7000
