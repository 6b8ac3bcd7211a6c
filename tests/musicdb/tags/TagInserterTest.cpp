/*
 * Feeds tags to a TagInserter as a tag reader would report them and checks which record column
 * changes and how. Each table row pairs a deferred report with a column reader and the text
 * expected from it, so one loop covers strings, integers and floats alike. A second part checks
 * the genre names that numeric genre codes are turned into.
 */
#include "musicdb/tags/GenreTable.h"
#include "musicdb/tags/TagInserter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tl;
using quellor::tagId;

namespace
{
// Writes the low byte first: é (U+00E9) becomes e9 00. Use it only for characters up to U+FFFF,
// since one 16-bit unit is written for each character.
std::string utf16le(const juce::String& text)
{
    std::string bytes;
    for (auto c = text.toUTF16(); !c.isEmpty(); ++c)
    {
        const auto unit = std::uint16_t(*c);
        bytes += char(unit & 0xff);
        bytes += char(unit >> 8);
    }
    return bytes;
}

using Report = std::function<void(TagInserter&)>;

Report frame(std::uint32_t id, int encoding, const std::string& data)
{
    // Captures copies, because the report runs long after the arguments are gone; the bytes stay
    // alive inside the function object while setTag reads them.
    return [=](TagInserter& inserter) { inserter.setTag(id, encoding, data.data(), int(data.size())); };
}

// UTF-16 data, whose length counts 16-bit units.
Report frameUnits(std::uint32_t id, const std::string& utf16Bytes)
{
    // The title in the table has 28 characters, so 56 bytes are reported with length 28. Taking
    // that length as bytes would cut the title in half.
    return [=](TagInserter& inserter) { inserter.setTag(id, 4, utf16Bytes.data(), int(utf16Bytes.size() / 2)); };
}

Report named(const std::string& key, const std::string& value)
{
    return [=](TagInserter& inserter) { inserter.setTagByName(key.data(), int(key.size()), 3, value.data(), int(value.size())); };
}

struct Column
{
    const char* name;
    std::function<juce::String(const TrackMd&)> read;
};

const Column title{"title", [](const TrackMd& r) { return r.title; }};
const Column albumArtist{"album_artist", [](const TrackMd& r) { return r.album_artist; }};
// Joins two fields, so that one row can check both halves of "3/12".
const Column trackNumbers{"track_number/number_of_tracks",
                          [](const TrackMd& r) { return juce::String(r.track_number) + "/" + juce::String(r.number_of_tracks); }};
const Column genre{"genre", [](const TrackMd& r) { return r.genre; }};
const Column bpm{"bpm", [](const TrackMd& r) { return juce::String(r.bpm, 1); }};
const Column year{"year", [](const TrackMd& r) { return juce::String(r.year); }};
const Column rating{"rating", [](const TrackMd& r) { return juce::String(r.rating); }};

struct InserterCase
{
    const char* rule;
    Report report;
    Column column;
    juce::String expected;
};

// Every record starts with title "Before", year 1999 and rating 7, so "unchanged" is visible.
TrackMd startingRecord()
{
    TrackMd record;
    record.title = "Before";
    record.year = 1999;
    record.rating = 7;
    return record;
}
} // namespace

TEST(TagInserter, ReportedTagsFillTheColumnsByTheInsertionRules)
{
    const std::string utf16Title = utf16le(juce::String::fromUTF8("Ünïcode title of twenty-nine"));
    // Literals with a NUL inside need an explicit length, or the string would stop there. For
    // POPM, "a@b\0\xc8" is five bytes, and the byte after the NUL, 0xc8, gives rating 200. Tempo
    // text is divided by 100: 12800 gives 128.0 and 1280 gives 12.8, while 9.5 and 8 give 0. In
    // "Caf\xe9" the last byte is not valid UTF-8, so the text is read as Latin-1; the cut
    // character in "Song \xe2\x80" is dropped together with the space before it.
    const InserterCase cases[] = {
        {"key in any letter case", named("aLbUm ArTiSt", "Various"), albumArtist, "Various"},
        {"track and count", named("tracknumber", "3/12"), trackNumbers, "3/12"},
        {"genre code in parentheses", frame(tagId("TCON"), 1, "(17)"), genre, "Rock"},
        {"inner number wins", frame(tagId("TCON"), 1, "(17)Rock & Roll"), genre, "Rock"},
        {"unknown code", frame(tagId("TCON"), 1, "(200)"), genre, "Unknown"},
        {"remix", frame(tagId("TCON"), 1, "RX"), genre, "Remix"},
        {"cover", frame(tagId("TCON"), 1, "CR"), genre, "Cover"},
        {"letters in parentheses stay", frame(tagId("TCON"), 1, "(RX)"), genre, "(RX)"},
        {"other parentheses stay", frame(tagId("TCON"), 1, "(abc)"), genre, "(abc)"},
        {"plain name stays", frame(tagId("TCON"), 1, "Trance"), genre, "Trance"},
        {"bare code", frame(tagId("TCON"), 1, "31"), genre, "Trance"},
        {"hundredths of a beat", frame(tagId("TBPM"), 1, "12800"), bpm, "128.0"},
        {"tenths above ten", frame(tagId("TBPM"), 1, "1280"), bpm, "12.8"},
        {"slow tempo is none", frame(tagId("TBPM"), 1, "9.5"), bpm, "0.0"},
        {"ten or less is none", frame(tagId("TBPM"), 1, "8"), bpm, "0.0"},
        {"year without digits", frame(tagId("TYER"), 1, "abcd"), year, "0"},
        {"year of a date", frame(tagId("TDRC"), 3, "2008-05-12"), year, "2008"},
        {"blank text changes nothing", frame(tagId("TIT2"), 1, " \t  "), title, "Before"},
        {"empty e-mail sets no rating", frame(tagId("POPM"), 1, std::string("\0\xc8", 2)), rating, "7"},
        {"rating byte after the e-mail", frame(tagId("POPM"), 1, std::string("a@b\0\xc8", 5)), rating, "200"},
        {"no byte after the e-mail", frame(tagId("POPM"), 1, std::string("a@b\0", 4)), rating, "7"},
        {"encoding 0 is no text", frame(tagId("TIT2"), 0, "Song"), title, "Before"},
        {"encoding 5 is no text", frame(tagId("TIT2"), 5, "Song"), title, "Before"},
        {"UTF-16 length counts units", frameUnits(tagId("TIT2"), utf16Title), title,
         juce::String::fromUTF8("Ünïcode title of twenty-nine")},
        {"key ends at its length", [](TagInserter& inserter) { inserter.setTagByName("TITLE=Song", 5, 3, "Song", 4); },
         title, "Song"},
        {"Latin-1 when not UTF-8", frame(tagId("TIT2"), 1, "Caf\xe9"), title, juce::String::fromUTF8("Café")},
        {"code page text is UTF-8", frame(tagId("TIT2"), 2, "Caf\xc3\xa9"), title, juce::String::fromUTF8("Café")},
        {"unknown key ignored", named("Mood", "calm"), title, "Before"},
        {"UTF-8 cut inside a character", named("Title", "Song \xe2\x80"), title, "Song"},
    };
    // Built once and shared by all cases, while the record and the inserter are new for each, so
    // no case sees values left by another.
    const auto names = TagInserter::createTagNameMap();
    for (const InserterCase& c : cases)
    {
        TrackMd record = startingRecord();
        TagInserter inserter(record, *names);
        c.report(inserter);
        EXPECT_EQ(c.column.read(record), c.expected) << c.rule << " (" << c.column.name << ")";
    }
}

TEST(TagInserter, TheNameMapHoldsTheTwentySevenKeys)
{
    EXPECT_EQ(TagInserter::createTagNameMap()->size(), 27u);
}

TEST(GenreTable, CodeFortyIsAltRockAndThePickListHoldsAllButOneSortedIgnoringCase)
{
    EXPECT_STREQ(genreName(40), "Alt. Rock");
    const juce::StringArray& names = getGenreNames();
    // Stops the test here on a wrong size, before the loop compares neighbours. Comparing each
    // name with the one before it is enough to prove the whole list sorted.
    ASSERT_EQ(names.size(), 147);
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE(names[i - 1].compareIgnoreCase(names[i]), 0) << names[i - 1] << " before " << names[i];
    EXPECT_FALSE(names.contains(genreName(133)));
    EXPECT_TRUE(names.contains("Synthpop"));
}
