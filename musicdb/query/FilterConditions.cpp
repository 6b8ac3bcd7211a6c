/*
 * Turns a TrackFilter into the text of a WHERE clause. Each value of a criterion becomes a
 * comparison item, wrapped in a subquery when mixes or cases are selected; ConditionList then
 * joins the items of one criterion by OR and the criteria by AND. An empty list, an empty location
 * or a zero flag mask adds nothing, so that criterion does not restrict the result. Conditions
 * already in the list stay in front of the new ones.
 */
#include "musicdb/query/FilterConditions.h"

#include "musicdb/collation/KeyNames.h"
#include "musicdb/database/SqlText.h"

namespace
{
// The item must name columns of tracks, because the subquery brings that table in. Every item gets
// its own subquery, so a mix can meet the genre criterion through one track and the year criterion
// through another.
juce::String wrapForFamily(const juce::String& item, ConditionFamily family)
{
    switch (family)
    {
        case ConditionFamily::mixes:
            return " ( mix_id IN ( SELECT mix_id FROM mixtracks,tracks WHERE mixtracks.track_id = tracks.track_id AND "
                   + item + "))";
        case ConditionFamily::cases:
            return " ( case_id IN ( SELECT case_id FROM casetracks,tracks WHERE casetracks.track_id = tracks.track_id"
                   " AND " + item + "))";
        case ConditionFamily::tracks: break;
    }
    return item;
}

template <typename Values, typename MakeItem>
juce::StringArray itemsOf(const Values& values, ConditionFamily family, MakeItem makeItem)
{
    juce::StringArray items;
    for (const auto& value : values)
        items.add(wrapForFamily(makeItem(value), family));
    return items;
}

juce::StringArray equalsItems(const juce::StringArray& values, const char* column, ConditionFamily family)
{
    return itemsOf(values, family, [column](const juce::String& v) { return equalsItem("tracks", column, v); });
}

juce::StringArray numberItems(const std::vector<int>& values, const char* column, ConditionFamily family)
{
    return itemsOf(values, family, [column](int v) { return equalsItem("tracks", column, juce::String(v)); });
}
} // namespace

juce::String equalsItem(const juce::String& table, const juce::String& column, const juce::String& value)
{
    return " (" + table + "." + column + " = '" + escapeSql(value) + "') ";
}

juce::String keyItem(const juce::String& table, const juce::String& column, const juce::String& key)
{
    // A null result means the key has no canonical name; the text as given is then compared, and
    // escaped because it can hold any characters.
    const char* canonical = normalizeKeyName(key.toStdString());
    const juce::String compared = canonical != nullptr ? juce::String(canonical) : escapeSql(key);
    return " ( GetKeyFunc(" + table + "." + column + ") " + " = '" + compared + "') ";
}

juce::String dateItem(const juce::String& table, const juce::String& column, juce::int64 time)
{
    // Rounds down to the start of the bucket. If a bucket were 100 long, 250 would give 200 to
    // 299; BETWEEN includes both ends, hence the minus 1.
    const juce::int64 start = time - time % dateBucketLength;
    return " (" + table + "." + column + " BETWEEN '" + sqlSigned(start) + "' AND '"
           + sqlSigned(start + dateBucketLength - 1) + "') ";
}

juce::String tempoItem(const juce::String& table, float low, float high)
{
    // The lower bound is included and the upper is not, so with ranges 120 to 130 and 130 to 140 a
    // tempo of 130 falls only in the second.
    const juce::String bpm = table + ".bpm";
    return " ( " + bpm + " >= " + sqlDecimal(low) + " AND " + bpm + " < " + sqlDecimal(high) + ")";
}

void ConditionList::addGroup(const juce::String& condition)
{
    // The separator is still empty for the first group, so the text never starts with AND.
    text << separator << condition;
    separator = " AND ";
}

void ConditionList::addAlternatives(const juce::StringArray& items)
{
    // The parentheses are needed because AND binds tighter than OR in SQL. An empty list must add
    // no group, as "()" is not a condition.
    if (!items.isEmpty())
        addGroup("(" + items.joinIntoString(" OR ") + ")");
}

void addFilterConditions(ConditionList& conditions, const TrackFilter& filter, ConditionFamily family)
{
    conditions.addAlternatives(equalsItems(filter.labels, "label", family));
    conditions.addAlternatives(equalsItems(filter.genres, "genre", family));
    conditions.addAlternatives(equalsItems(filter.artists, "artist", family));
    conditions.addAlternatives(
        itemsOf(filter.dates, family, [](juce::int64 t) { return dateItem("tracks", "date_added", t); }));
    conditions.addAlternatives(equalsItems(filter.formats, "format", family));
    conditions.addAlternatives(equalsItems(filter.albums, "album", family));
    conditions.addAlternatives(
        itemsOf(filter.keys, family, [](const juce::String& k) { return keyItem("tracks", "key", k); }));
    conditions.addAlternatives(equalsItems(filter.remixers, "remixer", family));
    conditions.addAlternatives(numberItems(filter.ratings, "rating", family));
    conditions.addAlternatives(numberItems(filter.bitRates, "bit_rate", family));
    conditions.addAlternatives(numberItems(filter.years, "year", family));
    conditions.addAlternatives(
        itemsOf(filter.bpmRanges, family, [](const BpmRange& r) { return tempoItem("tracks", r.low, r.high); }));
    conditions.addAlternatives(equalsItems(filter.discIds, "discid", family));
    if (filter.location.isNotEmpty())
        conditions.addGroup(wrapForFamily(" (location = '" + escapeSql(filter.location) + "') ", family));
    // One shared bit is enough: a mask of 6 admits flags 2 as well as 6. A zero mask has to be
    // left out, since "track_flags & 0" is false for every row.
    if (filter.requiredFlags != 0)
        conditions.addGroup(wrapForFamily(" (track_flags & " + sqlSigned(filter.requiredFlags) + ")", family));
    if (filter.excludedFlags != 0)
        conditions.addGroup(wrapForFamily(" (NOT (track_flags & " + sqlSigned(filter.excludedFlags) + "))", family));
}
