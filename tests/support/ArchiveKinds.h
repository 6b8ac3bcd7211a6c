/*
 * Gives each pair of archive openers the same shape, a Stream type with static openWriter and
 * openReader, so that a test can take the kind as a template parameter. Flags reach the opener
 * unchanged.
 */
#pragma once

#include "foundation/serialization/Archives.h"

#include <sstream>

// The three archive kinds over in-memory streams, for tests that run the same case through each.
struct NarrowXmlKind
{
    using Stream = std::stringstream;
    static auto openWriter(Stream& s, unsigned int flags) { return archiving::openNarrowXmlWriter(s, flags); }
    static auto openReader(Stream& s, unsigned int flags) { return archiving::openNarrowXmlReader(s, flags); }
};

// This kind's stream holds wchar_t, so shared test code must not assume that its text is a
// std::string.
struct WideXmlKind
{
    using Stream = std::wstringstream;
    static auto openWriter(Stream& s, unsigned int flags) { return archiving::openWideXmlWriter(s, flags); }
    static auto openReader(Stream& s, unsigned int flags) { return archiving::openWideXmlReader(s, flags); }
};

struct BinaryKind
{
    using Stream = std::stringstream;
    static auto openWriter(Stream& s, unsigned int flags) { return archiving::openBinaryWriter(s, flags); }
    static auto openReader(Stream& s, unsigned int flags) { return archiving::openBinaryReader(s, flags); }
};
