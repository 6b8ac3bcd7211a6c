/*
 * Turns UTF-8 text into zero-terminated, padded 16-bit units and writes them as one atom, with an
 * index that identifies repeated texts. writeStringAtom converts and pads the text before it ends
 * the header, because the padded length is one of the header's fields.
 */
#include "exchange/mep7000/TextAtoms.h"

namespace mep7000
{
namespace
{
// The number of bytes of the sequence that starts with lead.
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 3;
}

// The caller must have checked that length bytes are there. Example: C3 A9 gives (0x03 << 6) |
// 0x29 = 0xE9.
std::uint32_t decodeSequence(const unsigned char* bytes, size_t length)
{
    switch (length)
    {
    case 1: return bytes[0];
    case 2: return ((bytes[0] & 0x1fu) << 6) | (bytes[1] & 0x3fu);
    case 3: return ((bytes[0] & 0x0fu) << 12) | ((bytes[1] & 0x3fu) << 6) | (bytes[2] & 0x3fu);
    default:
        return ((bytes[0] & 0x07u) << 18) | ((bytes[1] & 0x3fu) << 12) | ((bytes[2] & 0x3fu) << 6) | (bytes[3] & 0x3fu);
    }
}

void appendUnit(std::vector<std::uint16_t>& units, std::uint32_t unit, bool littleEndian)
{
    const auto value = static_cast<std::uint16_t>(unit);
    units.push_back(littleEndian ? value : static_cast<std::uint16_t>((value >> 8) | (value << 8)));
}
} // namespace

std::vector<std::uint16_t> utf8ToUtf16(const char* utf8, size_t length, bool littleEndian)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    std::vector<std::uint16_t> units;
    // Enough for every input: no sequence yields more units than it has bytes, and one unit is
    // added for the terminator.
    units.reserve(length + 1);
    for (size_t i = 0; i < length;)
    {
        const size_t sequence = sequenceLength(bytes[i]);
        if (i + sequence > length)
            break;
        const std::uint32_t code = decodeSequence(bytes + i, sequence);
        if (code >= 0x10000)
        {
            // U+1F600 leaves 0xF600 after the subtraction: its upper bits 0x3D give 0xD83D and its
            // low ten bits 0x200 give 0xDE00.
            appendUnit(units, 0xd800 + ((code - 0x10000) >> 10), littleEndian);
            appendUnit(units, 0xdc00 + ((code - 0x10000) & 0x3ff), littleEndian);
        }
        else
            appendUnit(units, code, littleEndian);
        i += sequence;
    }
    units.push_back(0);
    return units;
}

int DistinctTexts::indexOf(const juce::String& text)
{
    // The size is read before the insertion, so a new text gets the next free number and a known
    // one keeps its own: House, Techno, House give 0, 1, 0.
    const auto [entry, added] = indices.try_emplace(text, static_cast<int>(indices.size()));
    return entry->second;
}

void writeStringAtom(const juce::String& text, TextKind kind, juce::OutputStream& stream, AtomWriter& parent,
                     DistinctTexts* texts)
{
    AtomWriter atom("pdst", stream, &parent);
    atom.writeInt32(kind);
    atom.writeInt32(texts != nullptr ? texts->indexOf(text) : 0);
    const auto utf8 = text.toStdString();
    auto units = utf8ToUtf16(utf8.data(), utf8.size(), true); // with its terminating unit
    // Four letters and the terminator make 5 units, so one more gives 6 units or 12 bytes; three
    // letters already make 4 units or 8 bytes.
    if ((units.size() - 1) % 2 == 0)
        units.push_back(0); // keeps the field a multiple of 4 bytes
    const auto length = static_cast<int>(units.size() * 2);
    atom.writeInt32(length);
    atom.endHeader();
    for (const auto unit : units)
        atom.writeInt16(unit);
    atom.addPayload(length);
    atom.commit();
}
} // namespace mep7000
