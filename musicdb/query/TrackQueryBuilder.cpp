/*
 * Assembles one SELECT statement from a TrackQuery. The filter, the search text and the type-ahead
 * prefix each add groups to one ConditionList, while separate helpers produce the table list, the
 * grouping and the sort terms. These parts depend on each other: a table or alias named in a
 * condition or sort term must also be put into the FROM or SELECT part, so the tests on mixMode,
 * caseMode and the filter's ids have to stay in step across the helpers.
 */
#include "musicdb/query/TrackQueryBuilder.h"

#include "musicdb/collation/SqlFunctions.h"
#include "musicdb/database/SqlText.h"
#include "musicdb/query/FilterConditions.h"
#include "musicdb/records/TrackColumns.h"

namespace
{
juce::String sortTerm(const juce::String& expression, bool descending)
{
    return expression + " COLLATE " + collationName + (descending ? " DESC" : " ASC");
}

// The column "pseudo": 1 for tracks on a mounted volume or without disc id.
juce::String availabilityColumn(const IConnectedDiscIds& volumes)
{
    // With no volume mounted the list is empty. SQLite accepts "in ()" and takes it as false, so
    // pseudo is then 1 only for tracks whose discid is NULL.
    juce::StringArray ids;
    for (const auto& id : volumes.getConnectedDiscIds())
        ids.add(quoteSql(id));
    return " ,(tracks.discid in (" + ids.joinIntoString(", ") + ") or tracks.discid is NULL) pseudo";
}

juce::StringArray sortExpressions(int code)
{
    switch (code)
    {
        case TrackColumn::artist:
        case TrackColumn::title:
        case TrackColumn::album: return {" PreCollateTitle(" + trackColumnName(code) + ")"};
        // Rounding makes 127.6 and 128.3 equal as 128, so the next sort column decides between
        // them.
        case TrackColumn::bpm: return {"ROUND(bpm,0)"};
        case TrackColumn::key: return {"GetKeyFunc(key)"};
        // One sort column gives three terms here, and all three take the same direction. The name
        // pseudo exists only because buildTrackQuery selects it whenever this code is among the
        // sort columns.
        case TrackColumn::track_flags: return {"pseudo", "track_flags = ''", "track_flags"};
        default: return {trackColumnName(code)};
    }
}

juce::String sortClause(const TrackQuery& query)
{
    // The mix or case terms come first, so the chosen sort columns only order entries that tie on
    // them. They name tables that tableList adds only when the filter holds mix or case ids.
    juce::StringArray terms;
    if (query.mixMode)
        terms.addArray({sortTerm("mixes.name", false), sortTerm("mixtracks.oid", false)});
    else if (query.caseMode)
        terms.addArray({sortTerm("cases.name", false), sortTerm("casetracks.oid", false)});
    for (size_t k = 0; k < query.sortColumns.size(); ++k)
    {
        // Shifting a 64-bit value by 64 or more is undefined, so entries past the 64th sort
        // ascending. A mask of 2 makes only the second entry descend.
        const bool descending = k < 64 && (query.descendingMask >> k) & 1;
        for (const auto& expression : sortExpressions(query.sortColumns[k]))
            terms.add(sortTerm(expression, descending));
    }
    return terms.joinIntoString(", ");
}

juce::String tableList(const TrackFilter* filter, const TrackQuery& query)
{
    // Each joined table brings its own comma because tracks always closes the list: mix ids in
    // mixMode give "mixtracks,mixes,tracks ".
    juce::String tables;
    if (filter != nullptr && !filter->mixIds.empty())
        tables << "mixtracks," << (query.mixMode ? "mixes," : "");
    if (filter != nullptr && !filter->caseIds.empty())
        tables << "casetracks," << (query.caseMode && !query.mixMode ? "cases," : "");
    return tables + "tracks ";
}

juce::String idList(const std::vector<juce::int64>& ids)
{
    juce::StringArray texts;
    for (auto id : ids)
        texts.add(sqlSigned(id));
    return texts.joinIntoString(", ");
}

void addMixAndCaseConditions(ConditionList& conditions, const TrackFilter& filter, const TrackQuery& query)
{
    // mixMode wins here as in tableList; otherwise the condition would name cases while FROM lacks
    // it.
    const bool caseMode = query.caseMode && !query.mixMode;
    if (!filter.caseIds.empty())
        conditions.addGroup(juce::String("(tracks.track_id = casetracks.track_id AND ")
                            + (caseMode ? "cases.oid = casetracks.case_id AND " : "")
                            + "casetracks.case_id IN (" + idList(filter.caseIds) + "))");
    // Each alternative carries the join to tracks itself, as the FROM list alone would pair every
    // track with every entry. For mixes 3 and 7, a track held by both matches an entry in each and
    // so gives two rows unless the query groups them.
    juce::StringArray mixItems;
    for (auto mixId : filter.mixIds)
        mixItems.add("(mixtracks.mix_id = " + sqlSigned(mixId) + " AND tracks.track_id = mixtracks.track_id"
                     + (query.mixMode ? " AND mixtracks.mix_id = mixes.mix_id" : "") + ")");
    conditions.addAlternatives(mixItems);
}

// SQLite refuses a LIKE pattern over 50,000 bytes; a longer search text is cut to fit, on a
// character boundary, so that the query still answers.
constexpr int likePatternLimit = 50000;

juce::String cutForPattern(const juce::String& text, int wildcards)
{
    // The room is what the caller's % signs leave: two of them leave 49998 bytes. Callers cut
    // before escaping, because the limit applies to the pattern itself and a later cut could split
    // an escaped character.
    const size_t room = size_t(likePatternLimit - wildcards);
    if (text.getNumBytesAsUTF8() <= room)
        return text;
    const auto start = text.getCharPointer();
    auto end = start;
    for (size_t bytes = 0; !end.isEmpty(); ++end)
    {
        // The character is counted before end moves past it, so one that does not fit is left out
        // whole.
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor(*end);
        if (bytes > room)
            break;
    }
    return juce::String(start, end);
}

juce::String searchCondition(const juce::String& searchText)
{
    const juce::String p = escapeSql("%" + cutForPattern(searchText, 2) + "%");
    return " ( title  LIKE '" + p + "' OR " + " artist LIKE '" + p + "' OR " + " album  LIKE '" + p + "' OR "
           + " genre  LIKE '" + p + "' ) ";
}
// The columns a type-ahead search may name; any other searches the title.
juce::String prefixCondition(int column, const juce::String& prefix)
{
    static const int searchable[] = {TrackColumn::artist, TrackColumn::title, TrackColumn::album,
                                     TrackColumn::genre,  TrackColumn::location, TrackColumn::label};
    const bool known = std::find(std::begin(searchable), std::end(searchable), column) != std::end(searchable);
    return trackColumnName(known ? column : int(TrackColumn::title)) + " LIKE '" + escapeSql(cutForPattern(prefix, 1) + "%") + "' ";
}
} // namespace

juce::String groupingText(int kind)
{
    static const char* const expressions[] = {"album",  "genre",   "artist", "label",    "GetDateFunc(date_added)",
                                              "format", "GetKeyFunc(key)", "remixer", "rating", "bit_rate",
                                              "year",   "discid"};
    if (kind < 1 || kind > 12)
        return {};
    // Kinds count from 1 and the array from 0: kind 7 takes entry 6, GetKeyFunc(key). HAVING
    // repeats the expression so that it tests the same value that forms the group.
    const juce::String expression = expressions[kind - 1];
    return expression + " HAVING " + expression + " != \"\"";
}

juce::String buildTrackQuery(const TrackQuery& query, const IConnectedDiscIds& volumes)
{
    const TrackFilter* filter = query.filter;
    const bool sortsByFlags = std::find(query.sortColumns.begin(), query.sortColumns.end(),
                                        static_cast<int>(TrackColumn::track_flags))
                              != query.sortColumns.end();

    ConditionList conditions;
    if (filter != nullptr)
    {
        addMixAndCaseConditions(conditions, *filter, query);
        addFilterConditions(conditions, *filter, ConditionFamily::tracks);
    }
    if (query.searchText.isNotEmpty())
        conditions.addGroup(searchCondition(query.searchText));
    if (query.prefixColumn >= 0)
        conditions.addGroup(prefixCondition(query.prefixColumn, query.prefix));

    // The prefix is needed because mixtracks and casetracks have a track_id too, and a bare name
    // would be ambiguous once they are joined.
    juce::String sql = "SELECT tracks." + query.selectColumn + (sortsByFlags ? availabilityColumn(volumes) : "")
                       + " FROM " + tableList(filter, query);
    if (conditions.getText().isNotEmpty())
        sql << " WHERE " << conditions.getText();
    if (const auto grouping = groupingText(query.groupBy); grouping.isNotEmpty())
        sql << " GROUP BY " << grouping;
    if (const auto order = sortClause(query); order.isNotEmpty())
        sql << " ORDER BY " << order;
    return sql + ";";
}
