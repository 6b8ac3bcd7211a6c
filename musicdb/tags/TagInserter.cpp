/*
 * Tags reported during an import are decoded and written straight into the columns of one TrackMd.
 * A tag reported by name is looked up in the key map, its frame id is packed into an integer, and
 * it then takes the same path as a tag reported by id. Plain text columns are chosen through a
 * member pointer; numbers, genre and rating are converted in a switch. The inserter keeps only
 * pointers to the record and the map, so both must outlive it.
 */
#include "musicdb/tags/TagInserter.h"

#include "musicdb/tags/GenreTable.h"
#include "musicdb/tags/TagText.h"

#include <algorithm>

namespace tl
{
namespace
{
using quellor::tagId;

// Folds ASCII letters only, whatever the locale; the bytes of multi-byte characters stay as they
// are.
char foldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The first character goes into the lowest byte: "TCON" gives 0x4E4F4354. The result is compared
// with tagId values in setTag, so both must pack alike. A shorter text leaves the upper bytes
// zero.
std::uint32_t frameIdOf(const std::string& text)
{
    std::uint32_t id = 0;
    for (size_t i = 0; i < 4 && i < text.size(); ++i)
        id |= std::uint32_t(std::uint8_t(text[i])) << (8 * i);
    return id;
}

// The number before and the number after the first "/" ("3/12").
void setNumberPair(const juce::String& text, int& number, int& count)
{
    // leadingInteger stops at the slash, so "3/12" gives 3 and 12. A plain "3" sets the count to
    // 0, even if an earlier tag had filled it.
    number = leadingInteger(text);
    count = text.containsChar('/') ? leadingInteger(text.fromFirstOccurrenceOf("/", false, false)) : 0;
}

// Values above 1000 are hundredths; values of 10 or less are no tempo.
float tempoOf(const juce::String& text)
{
    double value = leadingDecimal(text);
    // "12800" becomes 128, exactly 1000 stays 1000, and "8" ends as 0.
    if (value > 1000.0)
        value *= 0.01;
    return value > 10.0 ? float(value) : 0.0f;
}

// A null result means the id has no plain text column, and setTag goes on to its switch.
juce::String TrackMd::*textColumn(std::uint32_t id)
{
    switch (id)
    {
    case tagId("TPE1"): return &TrackMd::artist;
    case tagId("TPE2"): return &TrackMd::album_artist;
    case tagId("TIT2"): return &TrackMd::title;
    case tagId("TPE4"): return &TrackMd::remixer;
    case tagId("TALB"): return &TrackMd::album;
    case tagId("TPUB"): return &TrackMd::label;
    case tagId("TCOM"): return &TrackMd::composer;
    case tagId("COMM"): return &TrackMd::comments;
    case tagId("TKEY"): return &TrackMd::key;
    default: return nullptr;
    }
}
} // namespace

bool TagKeyLess::operator()(const std::string& a, const std::string& b) const
{
    // The map finds its keys by this order, so "ALBUM" and "Album" are one key and cannot both be
    // entries.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return foldCase(x) < foldCase(y); });
}

void TagInserter::setTagByName(const char* name, int nameLength, int encoding, const void* data, int dataLength)
{
    if (name == nullptr || nameLength <= 0)
        return;
    const auto found = names->find(std::string(name, size_t(nameLength)));
    if (found != names->end())
        setTag(frameIdOf(found->second), encoding, data, dataLength);
}

void TagInserter::setTag(std::uint32_t id, int encoding, const void* data, int dataLength)
{
    if (encoding == 0)
        return;
    const DecodedTagText decoded = decodeTagText(encoding, data, dataLength);
    const juce::String& text = decoded.text;
    // Data that decodes to nothing ends here as well, so a blank tag does not erase a value set
    // earlier.
    if (text.isEmpty())
        return;

    if (const auto column = textColumn(id))
    {
        // The last report wins: several keys share a frame id, so a "Performer" after an "Album
        // Artist" replaces it.
        record->*column = text;
        return;
    }
    switch (id)
    {
    case tagId("TDRC"):
    // Reading stops at the first character that is no digit, so "2004-05-01" gives 2004.
    case tagId("TYER"): record->year = leadingInteger(text); break;
    case tagId("TRCK"): setNumberPair(text, record->track_number, record->number_of_tracks); break;
    case tagId("TPOS"): setNumberPair(text, record->disc_number, record->number_of_discs); break;
    case tagId("TCMP"): record->is_part_of_c = leadingInteger(text) != 0; break;
    case tagId("TBPM"): record->bpm = tempoOf(text); break;
    case tagId("TCON"): record->genre = resolveGenre(text); break;
    // With "a@b", a zero and a rating byte, nextByte is 4 and data[4] is the rating. A text that
    // fills the data without a zero puts nextByte past dataLength, and the old rating stays.
    case tagId("POPM"):
        // The rating byte follows the e-mail text of a popularity frame.
        if (decoded.nextByte < dataLength)
            record->rating = static_cast<const unsigned char*>(data)[decoded.nextByte];
        break;
    default: break;
    }
}

std::unique_ptr<TagNameMap> TagInserter::createTagNameMap()
{
    return std::make_unique<TagNameMap>(TagNameMap{
        {"Comment", "COMM"},      {"Description", "COMM"},  {"Rating", "POPM"},       {"Album", "TALB"},
        {"AlbumTitle", "TALB"},   {"BPM", "TBPM"},          {"Compilation", "TCMP"},  {"Composer", "TCOM"},
        {"Genre", "TCON"},        {"Copyright", "TCOP"},    {"Date", "TDRC"},         {"Year", "TDRC"},
        {"Record Date", "TDRC"},  {"Key", "TKEY"},          {"Title", "TIT2"},        {"Artist", "TPE1"},
        {"Album Artist", "TPE2"}, {"Album_Artist", "TPE2"}, {"AlbumArtist", "TPE2"},  {"Performer", "TPE2"},
        {"Remixer", "TPE4"},      {"Discnumber", "TPOS"},   {"Organization", "TPUB"}, {"Publisher", "TPUB"},
        {"Track", "TRCK"},        {"Tracknumber", "TRCK"},  {"ISRC", "TSRC"}});
}
} // namespace tl
