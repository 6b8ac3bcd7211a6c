/*
 * Keeps cases and their track lists in the database, with a cache of case records beside it.
 * Membership changes run in the caller's transaction and end in touchCases, which stamps the case
 * and recomputes its play time from the rows as they then are. Both values go to the table and to
 * the cached record, if there is one.
 */
#include "musicdb/database/SqlText.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/repository/SharedRecordOperations.h"
#include "musicdb/repository/NameNumber.h"
#include "musicdb/repository/RepositoryRows.h"

#include <algorithm>

namespace
{
juce::int64 now()
{
    return juce::Time::currentTimeMillis();
}
} // namespace

tl::CaseMd* MusicRepository::findOrLoadCase(juce::int64 caseId, bool mustReturn)
{
    // Unlike a mix, a case is read only when it must be returned.
    if (!mustReturn)
        return caseCache.find(caseId);
    // The result of database->getCase is not looked at and keepMissing is true, so this gives a
    // record even when the case has no row, and getCase can dereference it unchecked.
    return caseCache.findOrRead(caseId, true, [this](juce::int64 id, tl::CaseMd& record) {
        database->getCase(id, record);
        return true;
    });
}

juce::int64 MusicRepository::insertCase(const tl::CaseMd& record)
{
    return insertRecord(record, &MusicDatabase::insertCase, caseCount);
}

tl::CaseMd MusicRepository::getCase(const AnyLock&, juce::int64 caseId)
{
    std::lock_guard cacheGuard(cacheLock);
    return *findOrLoadCase(caseId, true);
}

void MusicRepository::updateCase(const WriteLock&, ScopedTransaction& transaction, juce::int64 caseId,
                                 const tl::CaseMd& record)
{
    updateRecord(transaction, caseId, record, &MusicRepository::findOrLoadCase, &MusicDatabase::updateCase);
}

void MusicRepository::markCasePlayed(const WriteLock&, juce::int64 caseId)
{
    markRecordPlayed(caseCache, caseId, &MusicDatabase::markCasePlayed);
}

void MusicRepository::deleteCase(const WriteLock&, juce::int64 caseId)
{
    refuseIfReadOnly();
    std::lock_guard cacheGuard(cacheLock);
    caseCache.erase(caseId);
    database->deleteCase(caseId);
    caseCount.reset();
}

bool MusicRepository::caseNameExists(const AnyLock&, const juce::String& name)
{
    return database->caseNameExists(name);
}

std::vector<juce::int64> MusicRepository::findCaseIdsByName(const AnyLock&, const juce::String& name)
{
    return readIds("SELECT case_id FROM cases WHERE name = " + quoteSql(name) + ";");
}

unsigned MusicRepository::getHighestCaseNameNumber(const AnyLock&, const juce::String& prefix, const juce::String& suffix)
{
    // LIKE only narrows the list: it ignores the case of ASCII letters and accepts any text
    // between prefix and suffix. largestNameNumber then passes over names such as "Mix (old)".
    return largestNameNumber(readTexts("SELECT name FROM cases WHERE name LIKE " + quoteSql(prefix + "%" + suffix) + ";"),
                             prefix, suffix);
}

void MusicRepository::addTracksToCase(const WriteLock&, ScopedTransaction& transaction, juce::int64 caseId,
                                      const std::vector<juce::int64>& trackIds)
{
    refuseIfReadOnly();
    // Rows go in one by one in the caller's order, which becomes the membership order. The play
    // time is summed afterwards, so it includes them.
    for (const auto trackId : trackIds)
        database->exec(transaction, "INSERT INTO casetracks VALUES (" + sqlSigned(caseId) + ", " + sqlSigned(trackId) + ");");
    touchCases(transaction, {caseId});
}

void MusicRepository::removeCaseTracks(ScopedTransaction& transaction, const std::vector<juce::int64>& oids)
{
    refuseIfReadOnly();
    WriteLock writeLock(*this);
    const juce::String clause = "FROM casetracks WHERE oid IN " + sqlIdList(oids) + ";";
    std::vector<juce::int64> caseIds;
    // The case ids have to be read before the delete, since these rows are what links the oids to
    // their cases.
    database->exec(transaction, "SELECT DISTINCT case_id " + clause, collectNumber, &caseIds);
    database->exec(transaction, "DELETE " + clause);
    touchCases(transaction, caseIds);
}

// Rowid order is membership order, so moving re-inserts rows above the largest oid M: the listed
// rows (when any lies before the target, all of them, keeping their order) and then the rows from
// the target on. Each copy is read and inserted in ascending oid order, so the new oids M + 1,
// M + 2, ... map exactly onto the rows as they are inserted, whatever order the caller listed.
void MusicRepository::moveCaseTracks(ScopedTransaction& transaction, const std::vector<juce::int64>& oids,
                                     juce::int64 targetOid, std::map<juce::int64, juce::int64>& movedOids)
{
    refuseIfReadOnly();
    WriteLock writeLock(*this);
    if (oids.empty())
        return;
    const juce::String idList = " IN " + sqlIdList(oids);
    std::vector<juce::int64> numbers;
    database->exec(transaction, "SELECT max(oid) FROM casetracks;", collectNumber, &numbers);
    const juce::int64 largest = numbers.empty() ? 0 : numbers.front();
    std::vector<juce::int64> caseIds;
    database->exec(transaction, "SELECT DISTINCT case_id FROM casetracks WHERE oid" + idList + ";", collectNumber, &caseIds);

    // The limit keeps rows inserted by the first copy out of the second copy and out of the
    // delete.
    const juce::String clause = "FROM casetracks WHERE oid <= " + sqlSigned(largest) + " AND ";
    juce::StringArray copied;
    std::vector<juce::int64> insertedOrder;
    const auto copy = [&](const juce::String& condition) {
        database->exec(transaction, "SELECT oid " + clause + condition + " ORDER BY oid;", collectNumber, &insertedOrder);
        database->exec(transaction, "INSERT INTO casetracks SELECT * " + clause + condition + " ORDER BY oid;");
        copied.add(condition);
    };
    // With rows 1 to 5, moving {2} before 4 copies 2, then 4 and 5, to 6, 7 and 8, and the order
    // becomes 1, 3, 2, 4, 5. Moving {4} before 2 leaves row 4 in place and copies 2, 3 and 5
    // behind it. A target of -1 copies just the listed rows, to the end.
    if (targetOid == -1 || *std::min_element(oids.begin(), oids.end()) < targetOid)
        copy("oid" + idList);
    // The condition names no case, so rows of other cases from the target on get new oids too, in
    // unchanged order.
    if (targetOid != -1)
        copy("(oid >= " + sqlSigned(targetOid) + " AND oid NOT" + idList + ")");
    // One of the two copies runs for any target, so the list of conditions is not empty. The
    // parentheses keep the oid limit in force for both, as AND binds tighter than OR.
    database->exec(transaction, "DELETE " + clause + "(" + copied.joinIntoString(" OR ") + ");");

    // Moving {2} before 4 as above maps 2 to 6, 4 to 7 and 5 to 8; rows that stayed in place get
    // no entry.
    for (size_t i = 0; i < insertedOrder.size(); ++i)
        movedOids[insertedOrder[i]] = largest + 1 + juce::int64(i);
    touchCases(transaction, caseIds);
}

void MusicRepository::touchCases(ScopedTransaction& transaction, const std::vector<juce::int64>& caseIds)
{
    if (caseIds.empty())
        return;
    const juce::int64 time = now();
    database->exec(transaction, "UPDATE cases SET date_modified = " + sqlSigned(time) + " WHERE case_id IN "
                                    + sqlIdList(caseIds) + ";");
    recomputeCasePlayTimes(transaction, caseIds, time);
}

// A case plays as long as its tracks together; a track of unknown length (0) makes it unknown too.
void MusicRepository::recomputeCasePlayTimes(ScopedTransaction& transaction, const std::vector<juce::int64>& caseIds,
                                             juce::int64 dateModified)
{
    for (const auto caseId : caseIds)
    {
        std::vector<std::pair<juce::int64, juce::int64>> minimumAndSum;
        database->exec(transaction,
                       "SELECT MIN(tracks.play_time_secs), SUM(tracks.play_time_secs) FROM tracks, casetracks WHERE "
                       "casetracks.case_id = " + sqlSigned(caseId) + " AND tracks.track_id = casetracks.track_id;",
                       collectNumberPair, &minimumAndSum);
        // Tracks of 200 and 180 seconds give 380; with a third of 0 the minimum is 0 and so is the
        // result.
        const juce::int64 playTime =
            minimumAndSum.empty() || minimumAndSum.front().first == 0 ? 0 : minimumAndSum.front().second;
        database->exec(transaction, "UPDATE cases SET play_time_secs = " + sqlSigned(playTime) + " WHERE case_id = "
                                        + sqlSigned(caseId) + ";");
        std::lock_guard cacheGuard(cacheLock);
        caseCache.changeIfCached(caseId, [&](tl::CaseMd& cached) {
            cached.play_time_secs = int(playTime);
            // A dateModified of 0 updates the play time alone.
            if (dateModified > 0)
                cached.date_modified = dateModified;
        });
    }
}
