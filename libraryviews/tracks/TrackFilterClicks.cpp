/*
 * Turns a click in a table cell into a change of a TrackFilter. The hit test decides whether the
 * text was struck, the toggle picks the value list that belongs to the column, and the append step
 * merges one filter's lists into another. Text, number and tempo lists follow the same rule for
 * adding, removing and emptying. These functions keep no state: the caller owns both filters and
 * decides which one a click changes.
 */
#include "libraryviews/tracks/TrackFilterClicks.h"

#include "musicdb/collation/KeyNames.h"
#include "musicdb/records/TrackColumns.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace
{
// The toggle of one value in one list, shared by the text and the number lists.
template <typename List, typename Value>
void toggleValue(List& list, const Value& value, bool ctrlHeld)
{
    // The comparison is exact, including upper and lower case. With A and B in the list, a plain
    // click on A empties both, Ctrl and A leaves B, and a click on C adds it to the two.
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end())
        list.add(value);
    else if (ctrlHeld)
        list.remove(int(found - list.begin()));
    else
        list.clear();
}

// std::vector in the shape of juce::StringArray for toggleValue.
template <typename T>
struct NumberList
{
    // A reference, so the changes land in the filter's own vector.
    std::vector<T>& values;
    auto begin() { return values.begin(); }
    auto end() { return values.end(); }
    void add(T value) { values.push_back(value); }
    void remove(int index) { values.erase(values.begin() + index); }
    void clear() { values.clear(); }
};

template <typename T>
void toggleNumber(std::vector<T>& values, T value, bool ctrlHeld)
{
    NumberList<T> list{values};
    toggleValue(list, value, ctrlHeld);
}

void toggleBpm(std::vector<BpmRange>& ranges, float bpm, bool ctrlHeld)
{
    // Tempos are looked up as ranges, not as equal numbers. A click on 128 that finds no range
    // adds 123 to 133.
    const int found = findBpmRange(ranges, bpm);
    if (found < 0)
        ranges.push_back({bpm - clickedBpmReach, bpm + clickedBpmReach});
    else if (ctrlHeld)
        ranges.erase(ranges.begin() + found);
    else
        ranges.clear();
}

juce::String normalizedKey(const juce::String& key)
{
    // The name is null for a key that cannot be normalised; that becomes an empty string, since a
    // juce::String needs a real text.
    const char* name = normalizeKeyName(key.toStdString());
    return name != nullptr ? juce::String(name) : juce::String();
}

template <typename T>
void appendAll(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}
} // namespace

bool clickHitsCellText(int clickX, int cellLeft, int cellRight, int textWidth, int justification)
{
    // With a text width of 40, a right edge at 200 accepts 155 to 195, while a left edge at 100
    // accepts 103 to 143.
    if ((justification & juce::Justification::right) != 0)
        return clickX >= cellRight - textWidth - 5 && clickX <= cellRight - 5;
    return clickX >= cellLeft + 3 && clickX <= cellLeft + textWidth + 3;
}

bool toggleClickedValue(TrackFilter& target, const tl::TrackMd& record, int trackColumn, bool ctrlHeld)
{
    using namespace TrackColumn;
    switch (trackColumn)
    {
    case artist: toggleValue(target.artists, record.artist, ctrlHeld); break;
    case album: toggleValue(target.albums, record.album, ctrlHeld); break;
    case genre: toggleValue(target.genres, record.genre, ctrlHeld); break;
    case format: toggleValue(target.formats, record.format, ctrlHeld); break;
    case label: toggleValue(target.labels, record.label, ctrlHeld); break;
    case remixer: toggleValue(target.remixers, record.remixer, ctrlHeld); break;
    // The key is stored in its normalised form, so different spellings of one key toggle the same
    // entry.
    case key: toggleValue(target.keys, normalizedKey(record.key), ctrlHeld); break;
    case year: toggleNumber(target.years, record.year, ctrlHeld); break;
    case bit_rate: toggleNumber(target.bitRates, record.bit_rate, ctrlHeld); break;
    case rating: toggleNumber(target.ratings, record.rating, ctrlHeld); break;
    case date_added:
        // Subtracting the remainder gives the start of the date's bucket, so tracks added within
        // one bucket share a value.
        toggleNumber(target.dates, record.date_added - record.date_added % dateBucketLength, ctrlHeld);
        break;
    case bpm: toggleBpm(target.bpmRanges, record.bpm, ctrlHeld); break;
    default: return false;
    }
    return true;
}

void appendFilterValues(TrackFilter& filter, const TrackFilter& extra)
{
    // The lists are named one by one here and below: a value list added to TrackFilter is lost on
    // merging until it is named too.
    for (auto list : {&TrackFilter::labels, &TrackFilter::genres, &TrackFilter::artists, &TrackFilter::albums,
                      &TrackFilter::keys, &TrackFilter::formats, &TrackFilter::remixers})
        (filter.*list).addArray(extra.*list);
    for (auto list : {&TrackFilter::ratings, &TrackFilter::bitRates, &TrackFilter::years})
        appendAll(filter.*list, extra.*list);
    appendAll(filter.dates, extra.dates);
    appendAll(filter.bpmRanges, extra.bpmRanges);
}
