/*
 * Copies a case between libraries in two phases: it first finds the destination track for each
 * source track and re-reads the case, then writes the record and its track list. All refusals fall
 * in the first phase, before the destination is touched.
 */
#include "exchange/sync/CaseCopy.h"

#include "exchange/helpers/MixTracks.h"
#include "exchange/sync/CreationDate.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>
#include <optional>

namespace
{
// The id is looked up and the record read under one lock, so getCase is asked only for an id just
// found.
std::optional<tl::CaseMd> readCaseStillInLibrary(MusicRepository& source, juce::int64 caseId)
{
    const MusicRepository::WriteLock lock(source);
    const auto ids = source.queryCaseIds(nullptr, {}, 0);
    if (std::find(ids.begin(), ids.end(), caseId) == ids.end())
        return std::nullopt;
    return source.getCase(lock, caseId);
}
} // namespace

bool copyCase(MusicRepository& source, MusicRepository& destination, juce::int64 caseId, const LocatedTrackIds& located)
{
    std::vector<juce::int64> trackIds;
    // Tracks are collected in case order, and the first one without a counterpart ends the copy.
    for (const auto id : getCaseTrackIds(caseId, source))
    {
        trackIds.push_back(findDestinationTrack(source, destination, id, located));
        if (trackIds.back() == -1)
            return false;
    }
    auto record = readCaseStillInLibrary(source, caseId);
    if (!record)
        return false;
    if (record->date_created == 0)
        dateNow(*record);
    const auto newId = destination.insertCase(*record);
    const MusicRepository::WriteLock lock(destination);
    ScopedTransaction transaction(destination);
    destination.addTracksToCase(lock, transaction, newId, trackIds);
    transaction.commit();
    return true;
}
