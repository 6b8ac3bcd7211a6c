/*
 * Builds the SQL for lists of tracks, mixes and cases from filters, search text and sort keys, and
 * collects the rows. Track lists go through buildTrackQuery, with the selected columns set here;
 * mix and case lists are put together from a base SELECT, recordConditions and recordSortClause.
 * distinctValues and the methods with an AnyLock argument rely on the caller's lock, while the
 * others take a read lock, directly or through queryTrackIds.
 */
#include "musicdb/database/SqlText.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/query/FilterConditions.h"
#include "musicdb/query/TrackQueryBuilder.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/repository/RepositoryRows.h"

namespace
{
// " ORDER BY" with every key through the collation, numeric columns included.
juce::String recordSortClause(const std::vector<int>& sortColumns, std::uint64_t descendingMask,
                              juce::String (*columnName)(int))
{
    juce::StringArray terms;
    // Bit k belongs to key k, counted from 0: two columns with mask 2 give the first ASC and the
    // second DESC. Keys from 64 on have no bit and sort ascending; the test also prevents a shift
    // by 64 or more, which C++ leaves undefined.
    for (size_t k = 0; k < sortColumns.size(); ++k)
        terms.add(columnName(sortColumns[k]) + " COLLATE icuCollationTable"
                  + (k < 64 && (descendingMask >> k) & 1 ? " DESC" : " ASC"));
    return terms.isEmpty() ? juce::String() : " ORDER BY " + terms.joinIntoString(", ");
}

// Mixes (or cases) that share a track with one of the cases (or mixes) of ids.
juce::StringArray sharedTrackItems(const std::vector<juce::int64>& ids, ConditionFamily family)
{
    juce::StringArray items;
    // Each id gives one complete condition in its own parentheses, and an empty list gives no
    // items.
    for (const auto id : ids)
        items.add(family == ConditionFamily::mixes
                      ? " ( mix_id IN ( SELECT mix_id FROM mixtracks,tracks,casetracks WHERE "
                        "mixtracks.track_id = casetracks.track_id AND case_id = " + sqlSigned(id) + "))"
                      : " ( case_id IN ( SELECT case_id FROM mixtracks,casetracks WHERE "
                        "mixtracks.track_id = casetracks.track_id AND mixtracks.mix_id = " + sqlSigned(id) + "))");
    return items;
}

juce::String recordConditions(const TrackFilter* filter, ConditionFamily family)
{
    ConditionList conditions;
    if (filter == nullptr || filter->isEmpty())
        return {};
    addFilterConditions(conditions, *filter, family);
    // Here the families cross: a list of mixes is limited by the filter's cases, and a list of
    // cases by its mixes.
    conditions.addAlternatives(sharedTrackItems(family == ConditionFamily::mixes ? filter->caseIds : filter->mixIds, family));
    // The callers' SQL already ends in a WHERE condition (mix_id >= 0 or case_id >= 0), so this
    // text has to start with AND or be empty.
    return conditions.getText().isEmpty() ? juce::String() : " AND " + conditions.getText();
}
} // namespace

std::vector<juce::int64> MusicRepository::queryTrackIds(const TrackQuery& query)
{
    ReadLock readLock(*this);
    // Copied so that the caller's query keeps its own selectColumn. readIds takes column 0, so the
    // id alone is selected.
    TrackQuery trackIds = query;
    trackIds.selectColumn = "track_id";
    return readIds(buildTrackQuery(trackIds, discIdDictionary()));
}

std::vector<juce::int64> MusicRepository::queryTrackIdsByColumn(int column, const juce::String& prefix,
                                                                const TrackQuery& query)
{
    TrackQuery byPrefix = query;
    // Replaces a prefix condition that query may already carry; its other settings stay.
    byPrefix.prefixColumn = column;
    byPrefix.prefix = prefix;
    return queryTrackIds(byPrefix);
}

juce::StringArray MusicRepository::distinctValues(const juce::String& column, int sortColumn, int groupBy,
                                                  const juce::String& searchText, const TrackFilter* filter)
{
    TrackQuery query;
    query.selectColumn = column;
    // The callers pass the TrackColumn that matches the selected column, so the values are sorted
    // by themselves.
    query.sortColumns = {sortColumn};
    query.searchText = searchText;
    query.filter = filter;
    query.groupBy = groupBy;
    return readTexts(buildTrackQuery(query, discIdDictionary()));
}

juce::StringArray MusicRepository::getAlbums(const AnyLock&, const juce::String& searchText, const TrackFilter* filter)
{
    return distinctValues("album", TrackColumn::album, 1, searchText, filter);
}

juce::StringArray MusicRepository::getGenres(const AnyLock&, const juce::String& searchText, const TrackFilter* filter)
{
    return distinctValues("genre", TrackColumn::genre, 2, searchText, filter);
}

juce::StringArray MusicRepository::getArtists(const AnyLock&, const juce::String& searchText, const TrackFilter* filter)
{
    return distinctValues("artist", TrackColumn::artist, 3, searchText, filter);
}

juce::StringArray MusicRepository::getDiscIds(const AnyLock&, const juce::String& searchText, const TrackFilter* filter)
{
    return distinctValues("discid", TrackColumn::discid, 12, searchText, filter);
}

std::vector<juce::int64> MusicRepository::queryMixIds(const TrackFilter* filter, const std::vector<int>& sortColumns,
                                                      std::uint64_t descendingMask)
{
    ReadLock readLock(*this);
    return readIds("SELECT mix_id FROM mixes WHERE mix_id >= 0" + recordConditions(filter, ConditionFamily::mixes)
                   + recordSortClause(sortColumns, descendingMask, mixColumnName) + ";");
}

std::vector<juce::int64> MusicRepository::queryCaseIds(const TrackFilter* filter, const std::vector<int>& sortColumns,
                                                       std::uint64_t descendingMask)
{
    ReadLock readLock(*this);
    return readIds("SELECT case_id FROM cases WHERE case_id >= 0" + recordConditions(filter, ConditionFamily::cases)
                   + recordSortClause(sortColumns, descendingMask, caseColumnName) + ";");
}

std::vector<std::pair<juce::int64, juce::int64>> MusicRepository::getMixTracks(const AnyLock&, juce::int64 mixId,
                                                                               const TrackFilter* filter)
{
    juce::String sql;
    // Without a filter mixtracks is read alone, so entries with no row in tracks are listed too,
    // such as those that removeAllTracks turned to negative ids. The filtered query joins tracks
    // and leaves them out.
    if (filter == nullptr || filter->isEmpty())
        sql = "SELECT track_index, track_id FROM mixtracks WHERE mix_id = " + sqlSigned(mixId) + ";";
    else
    {
        ConditionList conditions;
        conditions.addGroup("mix_id = " + sqlSigned(mixId));
        addFilterConditions(conditions, *filter, ConditionFamily::tracks);
        juce::StringArray caseItems;
        for (const auto caseId : filter->caseIds)
            caseItems.add(" ( tracks.track_id IN ( SELECT track_id FROM casetracks WHERE case_id = " + sqlSigned(caseId)
                          + "))");
        conditions.addAlternatives(caseItems);
        // This is the join condition; without it each row of the mix would be paired with
        // unrelated tracks.
        conditions.addGroup("mixtracks.track_id = tracks.track_id ");
        sql = "SELECT mixtracks.track_index, mixtracks.track_id FROM tracks,mixtracks WHERE " + conditions.getText()
              + " ORDER BY mixtracks.oid ;";
    }
    // Each pair holds track_index first and track_id second, in both forms of the query.
    std::vector<std::pair<juce::int64, juce::int64>> pairs;
    ScopedTransaction transaction(*database);
    database->exec(transaction, sql, collectNumberPair, &pairs);
    return pairs;
}

std::vector<std::pair<juce::int64, juce::int64>> MusicRepository::getCaseTracks(const TrackQuery& query)
{
    ReadLock readLock(*this);
    TrackQuery memberships = query;
    // Two columns, because collectNumberPair reads texts[0] and texts[1]. The second is the oid of
    // the membership, the key that removeCaseTracks and moveCaseTracks expect.
    memberships.selectColumn = "track_id,casetracks.oid";
    std::vector<std::pair<juce::int64, juce::int64>> pairs;
    ScopedTransaction transaction(*database);
    database->exec(transaction, buildTrackQuery(memberships, discIdDictionary()), collectNumberPair, &pairs);
    return pairs;
}
