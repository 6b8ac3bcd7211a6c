#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The string hashes that name the cache files. They must stay bit-exact: a changed result loses
// every cache file written before. Both 32-bit hashes take each byte as a signed 8-bit value and
// shift right with sign fill, which sets them apart from their textbook forms for bytes above 0x7F.

// Jenkins's one-at-a-time hash of the first length bytes (signed-byte variant).
std::uint32_t oneAtATimeHash(unsigned length, const char* bytes);

// The ELF (PJW) hash of a zero-terminated text (signed-byte variant).
std::uint32_t elfHash(const char* text);

// Lower-case hexadecimal of oneAtATimeHash over the first L bytes of the text's UTF-8 form, L being
// the text's length in UTF-16 units (so text beyond ASCII is hashed only in part).
juce::String oneAtATimeHashHex(const juce::String& text);

// Lower-case hexadecimal of elfHash over the whole UTF-8 form of the text.
juce::String elfHashHex(const juce::String& text);

// The 64-bit hash of a path: h = h * 101 + unit over its UTF-16 units.
std::uint64_t pathHash64(const juce::String& path);
