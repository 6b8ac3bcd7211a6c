/*
 * Writes an atom front to back and fills in its two sizes afterwards by seeking back. The order is
 * header fields, endHeader, payload, commit, and children commit before their parent, whose total
 * is fixed by its own commit.
 */
#include "exchange/mep7000/AtomWriter.h"

#include <cstdio>
#include <stdexcept>

namespace mep7000
{
AtomWriter::AtomWriter(const char* tag, juce::OutputStream& output, AtomWriter* parentAtom)
    : stream(output), start(output.getPosition()), parent(parentAtom)
{
    check(stream.write(tag, 4));
    writeInt32(0);
    writeInt32(0);
}

AtomWriter::~AtomWriter()
{
    if (!committed)
        std::printf("AtomWriter: destroyed without commit. Hmm?\n");
}

void AtomWriter::endHeader()
{
    // Tag and sizes take 12 bytes, so two int32 fields of its own make 20.
    headerSize = stream.getPosition() - start;
    patchInt32(4, headerSize);
    headerWritten = true;
}

void AtomWriter::commit()
{
    const juce::int64 total = headerSize + payloadSize;
    patchInt32(8, total);
    if (parent != nullptr)
        parent->addPayload(total);
    parent = nullptr;
    committed = true;
}

void AtomWriter::patchInt32(juce::int64 offset, juce::int64 value)
{
    // Without going back to this position, the next write would overwrite the atom's beginning.
    const juce::int64 resume = stream.getPosition();
    check(stream.setPosition(start + offset));
    writeInt32(static_cast<int>(value));
    check(stream.setPosition(resume));
}

void AtomWriter::check(bool written)
{
    if (!written)
        throw std::runtime_error("MEP-7000 library file not written");
}
} // namespace mep7000
