#pragma once

#include <boost/iostreams/filter/symmetric.hpp>

#include <ios>

// The scrambling step of the mix document's compressed forms, the same in both directions: each
// byte is XORed with the character of a fixed 17-character key (and a zero byte after it) that a
// running index selects. The index advances by 2 before every byte and wraps to 0 ... 16 from an
// even start and to 1 ... 17 from an odd one, where index 17 lets the byte through unchanged.
// The key and the files' start index are part of the stored format: changing either makes every
// stored mix unreadable.
//
// A SymmetricFilter: use it through boost::iostreams::symmetric_filter, for input or output, e.g.
//     out.push(MixDocumentScrambler(bufferSize, startIndex));
class MixDocumentObfuscatorFilter
{
public:
    using char_type = char;

    // The start index of the file form.
    static constexpr unsigned fileStartIndex = 5;

    // startIndex is taken modulo 18.
    explicit MixDocumentObfuscatorFilter(unsigned startIndex);

    // Scrambles as many bytes as both ranges allow; false once flushing has consumed all input.
    bool filter(const char*& sourceBegin, const char* sourceEnd, char*& destinationBegin, char* destinationEnd,
                bool flush);
    void close() {}

private:
    unsigned keyIndex;
};

using MixDocumentScrambler = boost::iostreams::symmetric_filter<MixDocumentObfuscatorFilter>;
