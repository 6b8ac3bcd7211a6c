/*
 * Stores mixes with their tracks, content and images, and keeps cached mix records in step with
 * the rows. Adding or removing a track ends in touchMix, which writes one new modification date to
 * both the cache and the table. Content and images are handed out as a DbBlob opened under the
 * caller's transaction. The methods that change tracks, content or images first refuse a read-only
 * repository.
 */
#include "musicdb/database/DbExceptions.h"
#include "musicdb/database/SqlText.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/repository/SharedRecordOperations.h"
#include "musicdb/repository/NameNumber.h"
#include "musicdb/repository/RepositoryRows.h"

#include <sqlite3.h>

#include <exception>

namespace
{
juce::int64 now()
{
    return juce::Time::currentTimeMillis();
}

juce::String namePattern(const juce::String& prefix, const juce::String& suffix)
{
    return quoteSql(prefix + "%" + suffix);
}

void checkBlobCall(int result, int expected = SQLITE_OK)
{
    // sqlite3_step reports the success of an UPDATE as SQLITE_DONE, not SQLITE_OK, hence the
    // second parameter.
    if (result != expected)
        throw tl::DbErrorException(result);
}
} // namespace

tl::MixMd* MusicRepository::findOrLoadMix(juce::int64 mixId, bool mustReturn)
{
    // Unlike a case, an uncached mix is read here even when mustReturn is false; null then means
    // that it has no row. With mustReturn a missing mix gets a cached entry all the same, so
    // getMix can dereference the result.
    return mixCache.findOrRead(mixId, mustReturn,
                               [this](juce::int64 id, tl::MixMd& record) { return database->getMix(id, record); });
}

juce::int64 MusicRepository::insertMix(const tl::MixMd& record)
{
    return insertRecord(record, &MusicDatabase::insertMix, mixCount);
}

tl::MixMd MusicRepository::getMix(const AnyLock&, juce::int64 mixId)
{
    std::lock_guard cacheGuard(cacheLock);
    return *findOrLoadMix(mixId, true);
}

void MusicRepository::updateMix(const WriteLock&, ScopedTransaction& transaction, juce::int64 mixId,
                                const tl::MixMd& record)
{
    updateRecord(transaction, mixId, record, &MusicRepository::findOrLoadMix, &MusicDatabase::updateMix);
}

void MusicRepository::markMixPlayed(const WriteLock&, juce::int64 mixId)
{
    markRecordPlayed(mixCache, mixId, &MusicDatabase::markMixPlayed);
}

void MusicRepository::deleteMix(const WriteLock&, juce::int64 mixId)
{
    refuseIfReadOnly();
    std::lock_guard cacheGuard(cacheLock);
    // Dropped before any SQL runs, so a failure further down leaves no cached record that differs
    // from the table. The next use reads the row again.
    mixCache.erase(mixId);
    const juce::String id = sqlSigned(mixId);
    ScopedTransaction transaction(*database);
    // The image is found through mixes.mix_image, so this must run while the mix row still exists.
    database->exec(transaction, "DELETE FROM miximages WHERE EXISTS (SELECT mixes.mix_image FROM mixes WHERE "
                                "mixes.mix_image = miximages.id AND mixes.mix_id = " + id + ");");
    database->exec(transaction, "DELETE FROM mixtracks WHERE mix_id = " + id + ";");
    database->exec(transaction, "DELETE FROM mixes WHERE mix_id = " + id + ";");
    // The three deletes take effect together here, and the count is dropped only after that.
    transaction.commit();
    mixCount.reset();
}

bool MusicRepository::mixNameExists(const AnyLock&, const juce::String& name)
{
    return database->mixNameExists(name);
}

std::vector<juce::int64> MusicRepository::findMixIdsByName(const AnyLock&, const juce::String& name)
{
    return readIds("SELECT mix_id FROM mixes WHERE name = " + quoteSql(name) + ";");
}

unsigned MusicRepository::getHighestMixNameNumber(const AnyLock&, const juce::String& prefix, const juce::String& suffix)
{
    const auto newest = readTexts("SELECT name FROM mixes WHERE name LIKE " + namePattern(prefix, suffix)
                                  + " ORDER BY mix_id DESC LIMIT 1;");
    return newest.isEmpty() ? 0 : parseNameNumber(newest[0], prefix, suffix).value_or(0);
}

juce::int64 MusicRepository::insertMixTrack(const WriteLock&, ScopedTransaction& transaction, juce::int64 mixId,
                                            juce::int64 trackId, juce::int64 trackIndex, juce::int64 cuePoint)
{
    refuseIfReadOnly();
    const juce::int64 rowId = database->insertMixTrack(transaction, mixId, trackId, trackIndex, cuePoint);
    touchMix(transaction, mixId);
    return rowId;
}

void MusicRepository::removeMixTrack(ScopedTransaction& transaction, juce::int64 mixId, juce::int64 trackId,
                                     juce::int64 trackIndex)
{
    refuseIfReadOnly();
    // The signature asks for no lock, so the method takes its own; insertMixTrack instead makes
    // the caller show one.
    WriteLock writeLock(*this);
    database->removeMixTrack(transaction, mixId, trackId, trackIndex);
    touchMix(transaction, mixId);
}

void MusicRepository::touchMix(ScopedTransaction& transaction, juce::int64 mixId)
{
    const juce::int64 time = now();
    std::lock_guard cacheGuard(cacheLock);
    // A mix that is not cached needs nothing here, as a later read brings the new date from its
    // row.
    mixCache.changeIfCached(mixId, [time](tl::MixMd& cached) { cached.date_modified = time; });
    database->touchMix(transaction, mixId, time);
}

void MusicRepository::relinkMixTrack(const WriteLock&, juce::int64 mixId, juce::int64 oldTrackId, juce::int64 newTrackId)
{
    refuseIfReadOnly();
    database->relinkMixTrack(mixId, oldTrackId, newTrackId);
}

juce::int64 MusicRepository::getMixTrackCuePoint(const AnyLock&, juce::int64 mixId, juce::int64 trackId,
                                                 juce::int64 trackIndex)
{
    return database->getMixTrackCuePoint(mixId, trackId, trackIndex);
}

std::unique_ptr<DbBlob> MusicRepository::openMixContentBlob(const AnyLock&, const ScopedTransaction& transaction,
                                                            juce::int64 mixId)
{
    return std::make_unique<DbBlob>(transaction, database->getConnection(), "mixes", "structured_ct", mixId,
                                    DbBlob::readOnly);
}

std::unique_ptr<DbBlob> MusicRepository::createMixContentBlob(const WriteLock&, const ScopedTransaction& transaction,
                                                              juce::int64 mixId, int size)
{
    refuseIfReadOnly();
    sqlite3* db = database->getConnection();
    // A SQLite blob handle can overwrite bytes but cannot change the length of a value. The column
    // is therefore first set to a run of zero bytes of the wanted size, which replaces the old
    // content, and then opened for writing.
    const juce::String sql = "UPDATE mixes SET structured_ct=? WHERE mix_id=" + sqlSigned(mixId) + ";";
    sqlite3_stmt* statement = nullptr;
    // On failure SQLite leaves statement null, so the throw has nothing to release.
    checkBlobCall(sqlite3_prepare_v2(db, sql.toRawUTF8(), -1, &statement, nullptr));
    // Finalizes the statement if one of the checks below throws.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    checkBlobCall(sqlite3_bind_zeroblob(statement, 1, size));
    checkBlobCall(sqlite3_step(statement), SQLITE_DONE);
    checkBlobCall(sqlite3_reset(statement));
    // release() gives up ownership first, so the statement is finalized once and the result can
    // still be checked.
    checkBlobCall(sqlite3_finalize(owned.release()));
    return std::make_unique<DbBlob>(transaction, db, "mixes", "structured_ct", mixId, DbBlob::readWrite);
}

int MusicRepository::insertMixImage(const juce::String& data)
{
    refuseIfReadOnly();
    WriteLock writeLock(*this);
    return database->insertMixImage(data);
}

void MusicRepository::deleteMixImage(int imageId)
{
    refuseIfReadOnly();
    WriteLock writeLock(*this);
    database->deleteMixImage(imageId);
}

std::unique_ptr<DbBlob> MusicRepository::openMixImageBlob(const AnyLock&, const ScopedTransaction& transaction,
                                                          int imageId)
{
    return std::make_unique<DbBlob>(transaction, database->getConnection(), "miximages", "data", imageId,
                                    DbBlob::readOnly);
}
