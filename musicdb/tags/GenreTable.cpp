/*
 * Genre codes are turned into names by position in one table, and free genre text is resolved
 * against the same table. resolveGenre splits off a part in parentheses, tries to read a number
 * from it or, failing that, from the whole text, and falls back to the remaining words when no
 * table entry fits. The list for picking is a sorted copy of the table, made on first use.
 */
#include "musicdb/tags/GenreTable.h"

#include <array>
#include <cstdint>

namespace tl
{
namespace
{
// Applies to the pick list alone: genreName and resolveGenre still give the name of this code.
constexpr int excludedFromPickList = 133;

// The position is the code ("Blues" is 0, "Rock" is 17), so inserting, removing or reordering a
// name changes the meaning of the codes behind it. A table with fewer than genreCount names would
// still compile and end in null pointers.
constexpr std::array<const char*, genreCount> genreNames{
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "Alt. Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
    "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // Winamp's extensions
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal",
    "Anime", "JPop", "Synthpop"};

// Digits and blanks only, with at least one digit.
bool isGenreNumber(const juce::String& text)
{
    // The first test is needed because containsOnly is also true for an empty text.
    return text.containsAnyOf("0123456789") && text.containsOnly("0123456789 \t\r\n");
}

// The digits read as a 64-bit number (wrapping), kept in 32 bits.
std::uint32_t genreNumber(const juce::String& text)
{
    auto c = text.getCharPointer();
    while (c.isWhitespace())
        ++c;
    std::uint64_t value = 0;
    for (; c.isDigit(); ++c)
        value = value * 10 + std::uint64_t(*c - '0');
    return std::uint32_t(value);
}
} // namespace

const char* genreName(int code)
{
    // A code outside the table makes at() throw std::out_of_range; a negative one becomes a huge
    // index and throws too.
    return genreNames.at(size_t(code));
}

juce::String resolveGenre(const juce::String& text)
{
    juce::String inner;
    juce::String outer = text;
    const int open = text.indexOfChar('(');
    // Without a closing parenthesis after the opening one this stays -1, and the whole text is
    // kept as outer.
    const int close = open < 0 ? -1 : text.indexOfChar(open + 1, ')');
    if (close >= 0)
    {
        inner = text.substring(open + 1, close);
        // "(17)Rock & Roll" splits into inner "17" and outer "Rock & Roll"; the number then gives
        // "Rock" and outer goes unused.
        outer = (text.substring(0, open) + text.substring(close + 1)).trim();
    }

    // Empty parentheses do not count: "()17" leaves outer "17", which is read as the number.
    const juce::String& candidate = inner.isNotEmpty() ? inner : outer;
    const bool numberRead = isGenreNumber(candidate);
    // 255 lies beyond the table, so a text that is no number fails the range test below.
    const std::uint32_t number = numberRead ? genreNumber(candidate) : 255;
    if (number < genreCount)
        return genreNames[number];

    // Nothing stood outside the parentheses: "(200)" becomes "Unknown", while "(Live)" comes back
    // whole, parentheses included. With "(200)Dub" outer is "Dub" and is kept.
    if (outer.isEmpty())
        outer = numberRead ? juce::String("Unknown") : text;
    if (outer == "RX")
        return "Remix";
    if (outer == "CR")
        return "Cover";
    return outer;
}

const juce::StringArray& getGenreNames()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. After the sort a position in this list is no longer a genre code.
    static const juce::StringArray names = [] {
        juce::StringArray list;
        for (int code = 0; code < genreCount; ++code)
            if (code != excludedFromPickList)
                list.add(genreNames[size_t(code)]);
        list.sort(true);
        return list;
    }();
    return names;
}
} // namespace tl
