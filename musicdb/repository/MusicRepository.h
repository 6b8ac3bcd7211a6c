#pragma once

#include "foundation/signals/Connection.h"
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/query/TrackQuery.h"
#include "musicdb/repository/DbBlob.h"
#include "musicdb/repository/RecordCache.h"
#include "musicdb/repository/RecursiveReadWriteLock.h"
#include "musicdb/repository/TrackMdTag.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DiscIdDictionary;

namespace tl
{
class IConvert;
}

// One music database file with its reader/writer lock, a cache of track records whose changes are
// written back lazily (at flush or eviction), caches of mix and case records and cached counts.
// Callers hold a ReadLock or WriteLock around every use and pass it as proof. Changes on a
// read-only repository and every statement failure throw a plain std::exception.
//
// Lock order: the reader/writer lock, then the cache lock, then the database's transaction lock.
// Writes to the file happen only under the write lock, so no reader's rollback can undo them.
class MusicRepository
{
public:
    enum OpenFlags
    {
        accessMask = 3,     // 0 read-only file, else read-write; exactly 1 also refuses changes
        readOnlyAccess = 1,
        recreate = 4,
        create = 8,
        stampEditor = 32,   // updated tracks get modified_by_ed = editor id
        libraryFlags = 43,  // the computer and device libraries
    };

    class ReadLock
    {
    public:
        explicit ReadLock(MusicRepository& repository);
        ~ReadLock();
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        MusicRepository& repository;
    };

    // Also marks the repository modified.
    class WriteLock
    {
    public:
        explicit WriteLock(MusicRepository& repository);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

    private:
        MusicRepository& repository;
    };

    // Either lock, as proof for operations that only read.
    class AnyLock
    {
    public:
        AnyLock(const ReadLock&) {}
        AnyLock(const WriteLock&) {}
    };

    // Opens (and with the create bits makes) the file; throws std::exception, tl::DbTooOldException
    // or tl::DbTooNewException.
    MusicRepository(const juce::String& path, int flags, int trackCacheLimit, const juce::String& editorId);
    // The upgrade form: no version check, never read-only, a cache of 100 tracks.
    MusicRepository(const juce::String& path, int flags);
    // Writes nothing back: owners flush first.
    ~MusicRepository();

    MusicRepository(const MusicRepository&) = delete;
    MusicRepository& operator=(const MusicRepository&) = delete;

    static MusicRepository* getCurrent();
    static void setCurrent(MusicRepository* repository);

    // The volumes the queries and rebasing ask; the process-wide dictionary unless set.
    void setDiscIdDictionary(DiscIdDictionary& dictionary);

    MusicDatabase& getDatabase() { return *database; }
    int getVersion() { return database->getVersion(); }
    void setVersion(const ScopedTransaction& transaction, int version) { database->setVersion(transaction, version); }
    bool isReadOnly() const { return readOnly; }
    bool isModified() const { return modified; }
    // Writes every dirty cached track back, one write lock and one transaction per batch of tracks.
    void flush();
    // The tracks the cache holds now: below the limit between operations.
    size_t getCachedTrackCount();
    void loadCollation(const WriteLock&, const juce::String& locale);

    juce::int64 getTrackCount();
    juce::int64 getAnalysedTrackCount();
    juce::int64 getMixCount();
    juce::int64 getCaseCount();
    juce::int64 getTotalSizeMegabytes();

    // Tracks. getTrack hands out the cached record itself; an empty pointer when there is no row.
    juce::int64 insertTrack(ScopedTransaction& transaction, const tl::TrackMd& record);
    std::shared_ptr<tl::TrackMd> getTrack(const AnyLock&, juce::int64 trackId, bool withContent);
    void updateTrack(const WriteLock&, juce::int64 trackId, const tl::TrackMd& source, std::uint64_t columnMask,
                     bool loadIfMissing);
    void deleteTrack(const WriteLock&, juce::int64 trackId);
    void removeAllTracks(const WriteLock&);
    void loadTracks(const AnyLock&, std::map<juce::int64, std::shared_ptr<tl::TrackMd>>& tracks);
    std::vector<juce::int64> getUnanalysedTrackIds(const AnyLock&);
    std::vector<juce::int64> findTrackIdsByGlobalId(const AnyLock&, const juce::String& globalId);
    juce::int64 findTrackId(const AnyLock&, const juce::String& discId, const juce::String& location);
    bool hasTrackAtLocation(const AnyLock&, ScopedTransaction& transaction, const juce::String& location);
    bool hasTrackOnDisc(const AnyLock&, ScopedTransaction& transaction, const juce::String& location,
                        const juce::String& discId);
    bool isAnyTrackUsed(const std::vector<juce::int64>& trackIds);
    juce::int64 getTracksFileSize(const AnyLock&, const std::vector<juce::int64>& trackIds);
    juce::int64 lookupTrackMapping(const AnyLock&, const juce::String& extDb, juce::int64 extId,
                                   std::uint32_t& tagHash, std::uint32_t& locationHash);
    void storeTrackMapping(const WriteLock&, ScopedTransaction& transaction, const juce::String& extDb,
                           juce::int64 extId, juce::int64 intId, std::uint32_t tagHash, std::uint32_t locationHash);
    // Points the tracks of a volume known by discId at the volume's current root.
    void rebaseDiscTracks(const WriteLock&, const juce::String& discId, const juce::String& newRoot);
    // Rebases the tracks of every volume the dictionary announces, each under a write lock of its own,
    // until the connection is disconnected.
    lite::signals::Connection rebaseReturningVolumes(DiscIdDictionary& dictionary);

    // Queries; query.selectColumn is set by each operation.
    std::vector<juce::int64> queryTrackIds(const TrackQuery& query);
    // The tracks whose column (a track column code) starts with prefix.
    std::vector<juce::int64> queryTrackIdsByColumn(int column, const juce::String& prefix, const TrackQuery& query);
    juce::StringArray getAlbums(const AnyLock&, const juce::String& searchText, const TrackFilter* filter);
    juce::StringArray getArtists(const AnyLock&, const juce::String& searchText, const TrackFilter* filter);
    juce::StringArray getGenres(const AnyLock&, const juce::String& searchText, const TrackFilter* filter);
    juce::StringArray getDiscIds(const AnyLock&, const juce::String& searchText, const TrackFilter* filter);
    std::vector<juce::int64> queryMixIds(const TrackFilter* filter, const std::vector<int>& sortColumns,
                                         std::uint64_t descendingMask);
    std::vector<juce::int64> queryCaseIds(const TrackFilter* filter, const std::vector<int>& sortColumns,
                                          std::uint64_t descendingMask);
    // Pairs (track_index, track_id) in stored order; placeholders only without a filter.
    std::vector<std::pair<juce::int64, juce::int64>> getMixTracks(const AnyLock&, juce::int64 mixId,
                                                                  const TrackFilter* filter);
    // Pairs (track_id, casetracks oid).
    std::vector<std::pair<juce::int64, juce::int64>> getCaseTracks(const TrackQuery& query);

    // Mixes: records are cached, every change is written at once.
    juce::int64 insertMix(const tl::MixMd& record);
    tl::MixMd getMix(const AnyLock&, juce::int64 mixId);
    void updateMix(const WriteLock&, ScopedTransaction& transaction, juce::int64 mixId, const tl::MixMd& record);
    void markMixPlayed(const WriteLock&, juce::int64 mixId);
    void deleteMix(const WriteLock&, juce::int64 mixId);
    bool mixNameExists(const AnyLock&, const juce::String& name);
    std::vector<juce::int64> findMixIdsByName(const AnyLock&, const juce::String& name);
    // The number in the newest mix named prefix + number + suffix; 0 when none parses.
    unsigned getHighestMixNameNumber(const AnyLock&, const juce::String& prefix, const juce::String& suffix);
    juce::int64 insertMixTrack(const WriteLock&, ScopedTransaction& transaction, juce::int64 mixId,
                               juce::int64 trackId, juce::int64 trackIndex, juce::int64 cuePoint);
    void removeMixTrack(ScopedTransaction& transaction, juce::int64 mixId, juce::int64 trackId, juce::int64 trackIndex);
    void relinkMixTrack(const WriteLock&, juce::int64 mixId, juce::int64 oldTrackId, juce::int64 newTrackId);
    juce::int64 getMixTrackCuePoint(const AnyLock&, juce::int64 mixId, juce::int64 trackId, juce::int64 trackIndex);
    std::unique_ptr<DbBlob> openMixContentBlob(const AnyLock&, const ScopedTransaction& transaction, juce::int64 mixId);
    // A zero-filled document blob of exactly size bytes, open for writing.
    std::unique_ptr<DbBlob> createMixContentBlob(const WriteLock&, const ScopedTransaction& transaction,
                                                 juce::int64 mixId, int size);
    int insertMixImage(const juce::String& data);
    void deleteMixImage(int imageId);
    std::unique_ptr<DbBlob> openMixImageBlob(const AnyLock&, const ScopedTransaction& transaction, int imageId);

    // Cases: the same, with memberships ordered by their casetracks oid.
    juce::int64 insertCase(const tl::CaseMd& record);
    tl::CaseMd getCase(const AnyLock&, juce::int64 caseId);
    void updateCase(const WriteLock&, ScopedTransaction& transaction, juce::int64 caseId, const tl::CaseMd& record);
    void markCasePlayed(const WriteLock&, juce::int64 caseId);
    void deleteCase(const WriteLock&, juce::int64 caseId);
    bool caseNameExists(const AnyLock&, const juce::String& name);
    std::vector<juce::int64> findCaseIdsByName(const AnyLock&, const juce::String& name);
    // The largest number over the cases named prefix + number + suffix; 0 when none parses.
    unsigned getHighestCaseNameNumber(const AnyLock&, const juce::String& prefix, const juce::String& suffix);
    void addTracksToCase(const WriteLock&, ScopedTransaction& transaction, juce::int64 caseId,
                         const std::vector<juce::int64>& trackIds);
    void removeCaseTracks(ScopedTransaction& transaction, const std::vector<juce::int64>& oids);
    // Moves the memberships in front of targetOid (-1: to the end) by re-inserting rows; fills
    // movedOids with old oid -> new oid of every re-inserted row.
    void moveCaseTracks(ScopedTransaction& transaction, const std::vector<juce::int64>& oids, juce::int64 targetOid,
                        std::map<juce::int64, juce::int64>& movedOids);

    // What an upgrade could not carry over: mixes whose stored documents do not load keep their old
    // form, which the program no longer reads (each is logged by id and name).
    struct UpgradeResult
    {
        int unconvertedMixes = 0;
    };
    // The upgrade of older files, built in musicdb/upgrade/ above the mix model (it converts mix
    // documents); callers link that target. Brings a file of version 666 to 676 to the current version
    // in one transaction, then compacts it; a missing file is left alone. Throws tl::DbTooOldException
    // below 666 and tl::DbTooNewException above the current version, both before any change, and
    // tl::DbUpgradeException naming the cause when the file is read-only or damaged (before any change)
    // or a statement fails (the file's tables stay as they were).
    // deviceFolder (ending with a separator) is used for the device library only.
    static UpgradeResult upgrade(tl::IConvert& sink, const juce::String& path, const juce::String& deviceFolder,
                                 bool isDevice);
    // The upgrade's operations on an upgrade-form repository, inside the upgrade's transaction.
    // Adds tracks.discid when the table has exactly the 35 columns it had before it.
    void addDiscIdColumn(ScopedTransaction& transaction);
    // Adds the later tracks, mixes and cases columns, then fills the play times of mixes (from their
    // documents) and cases (from their tracks).
    void addLibraryColumns(ScopedTransaction& transaction);
    // The (location, structured_ct) pairs of every track in row order; empties the column.
    std::vector<std::pair<juce::String, juce::String>> takeTrackContents(ScopedTransaction& transaction);
    // Rebuilds mixes in its five-column form, its creation dates (text) turned into milliseconds.
    void rebuildMixesTable(ScopedTransaction& transaction);

private:
    using TrackTagPtr = std::shared_ptr<tl::TrackMdTag>;

    static UpgradeResult upgradeFile(tl::IConvert& sink, const juce::String& path, const juce::String& deviceFolder,
                                     bool isDevice);

    void refuseIfReadOnly() const;
    void lockForRead();
    void lockForWrite();

    // Track cache, under the cache lock.
    TrackTagPtr findOrLoadTrack(juce::int64 trackId, bool withContent, bool loadIfMissing);
    void addToTrackCache(const TrackTagPtr& tag);
    void evictTracks();
    void writeBackTrack(tl::TrackMdTag& tag);
    // The row update (and case play times) of one entry, which stays dirty.
    void writeTrackChanges(ScopedTransaction& transaction, const tl::TrackMdTag& tag);
    // Writes up to one batch of dirty entries; false when there was none.
    bool flushBatch();
    std::vector<TrackTagPtr> findDirtyTracks(size_t most);

    // Mix and case records, under the cache lock.
    tl::MixMd* findOrLoadMix(juce::int64 mixId, bool mustReturn);
    // What mixes and cases share, given the statements of their kind (SharedRecordOperations.h).
    template <typename Record>
    juce::int64 insertRecord(const Record& record, juce::int64 (MusicDatabase::*insert)(const Record&),
                             std::optional<juce::int64>& count);
    template <typename Record>
    void updateRecord(ScopedTransaction& transaction, juce::int64 id, const Record& record,
                      Record* (MusicRepository::*findCached)(juce::int64, bool),
                      void (MusicDatabase::*update)(const ScopedTransaction&, juce::int64, const Record&));
    template <typename Record>
    void markRecordPlayed(RecordCache<Record>& cache, juce::int64 id,
                          void (MusicDatabase::*markPlayed)(juce::int64, juce::int64));
    tl::CaseMd* findOrLoadCase(juce::int64 caseId, bool mustReturn);
    void touchMix(ScopedTransaction& transaction, juce::int64 mixId);
    void touchCases(ScopedTransaction& transaction, const std::vector<juce::int64>& caseIds);
    void recomputeCasePlayTimes(ScopedTransaction& transaction, const std::vector<juce::int64>& caseIds,
                                juce::int64 dateModified);

    juce::int64 cachedCount(std::optional<juce::int64>& count, juce::int64 (MusicDatabase::*statement)());
    void invalidateTrackCounts();

    std::vector<juce::int64> readIds(const juce::String& sql);
    juce::StringArray readTexts(const juce::String& sql);
    juce::StringArray distinctValues(const juce::String& column, int sortColumn, int groupBy,
                                     const juce::String& searchText, const TrackFilter* filter);
    DiscIdDictionary& discIdDictionary();

    RecursiveReadWriteLock lock;
    std::recursive_mutex cacheLock;
    bool readOnly = false;
    std::unique_ptr<MusicDatabase> database;
    std::map<juce::int64, TrackTagPtr> trackCache;
    RecordCache<tl::MixMd> mixCache;
    RecordCache<tl::CaseMd> caseCache;
    size_t trackCacheLimit;
    std::atomic<bool> modified{false};
    std::list<TrackTagPtr> lruList; // least recently used first
    bool stampsEditor = false;
    juce::String editorId;
    std::optional<juce::int64> analysedTrackCount, trackCount, mixCount, caseCount, totalSizeMegabytes;
    DiscIdDictionary* discIds = nullptr;
};
