#pragma once

#include "musicdb/database/SchemaTables.h"
#include "musicdb/records/CaseMd.h"
#include "musicdb/records/MixMd.h"
#include "musicdb/records/TrackMd.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct sqlite3;
class ScopedTransaction;

// Called once per result row with the column texts (UTF-8, null for NULL) and names; returns 0.
using RowCallback = int (*)(void* context, int columnCount, char** texts, char** names);

// The statement layer under one music database file. Every failing statement or open throws
// tl::DbStatementException (a std::exception) with SQLite's text of the cause; the statement's text
// goes to the debugger output only. Operations that take a
// ScopedTransaction run inside the caller's transaction, the others open their own guard.
class MusicDatabase
{
public:
    enum OpenFlags
    {
        openForWriting = 3, // either bit: read-write; neither: read-only
        openAfresh = 4,     // replace an existing file by a new database
        openCreate = 8,     // create the database when the file is missing or empty
    };

    // Opens for a repository: loads the "en" collation and registers the SQL functions. The opener
    // then creates the schema of a new file or checks the version of an existing one.
    MusicDatabase(const juce::String& path, int flags);
    // Opens an existing file read-write as it is: no version check, no collation, no functions.
    explicit MusicDatabase(const juce::String& path);
    ~MusicDatabase();

    MusicDatabase(const MusicDatabase&) = delete;
    MusicDatabase& operator=(const MusicDatabase&) = delete;

    void exec(const ScopedTransaction& proof, const juce::String& sql, RowCallback rowCallback = nullptr,
              void* context = nullptr);
    void createTable(const ScopedTransaction& proof, const juce::String& name, const ColumnSpec* columns,
                     int count, bool temporary);
    juce::int64 lastInsertRowId() const;
    sqlite3* getConnection() const { return db; }
    // Whether opening replaced the file by an empty database, which has no schema yet.
    bool isNewFile() const { return startedAfresh; }

    int getVersion();
    void setVersion(const ScopedTransaction& proof, int version);
    // Replaces the collation "icuCollationTable" by one for the locale; throws when ICU lacks it.
    void loadCollation(const juce::String& locale);

    // Tracks. insertTrack takes -1 for a new id and returns the id the row got.
    juce::int64 insertTrack(const ScopedTransaction& proof, const tl::TrackMd& record, juce::int64 trackId);
    void updateTrack(juce::int64 trackId, const tl::TrackMd& record, std::uint64_t columnMask);
    bool getTrack(juce::int64 trackId, tl::TrackMd& record, bool withContent);
    void loadTrackContent(juce::int64 trackId, tl::TrackMd& record);
    // Removes the track; its mix entries become placeholders holding the record's texts.
    void deleteTrack(juce::int64 trackId, const tl::TrackMd& record);
    bool trackExistsAtLocation(const ScopedTransaction& proof, const juce::String& location);
    bool trackExistsAtLocationOnDisc(const ScopedTransaction& proof, const juce::String& location,
                                     const juce::String& discId);
    juce::int64 getTrackCount();
    juce::int64 getAnalysedTrackCount();
    juce::int64 getTotalSizeMegabytes();

    // Mixes, their entries and images.
    juce::int64 insertMix(const tl::MixMd& record);
    void updateMix(const ScopedTransaction& proof, juce::int64 mixId, const tl::MixMd& record);
    bool getMix(juce::int64 mixId, tl::MixMd& record);
    void touchMix(const ScopedTransaction& proof, juce::int64 mixId, juce::int64 time);
    void markMixPlayed(juce::int64 mixId, juce::int64 time);
    bool mixNameExists(const juce::String& name);
    juce::int64 getMixCount();
    juce::int64 insertMixTrack(const ScopedTransaction& proof, juce::int64 mixId, juce::int64 trackId,
                               juce::int64 trackIndex, juce::int64 cuePoint);
    void removeMixTrack(const ScopedTransaction& proof, juce::int64 mixId, juce::int64 trackId,
                        juce::int64 trackIndex);
    // 0 when no entry matches.
    juce::int64 getMixTrackCuePoint(juce::int64 mixId, juce::int64 trackId, juce::int64 trackIndex);
    // Points the placeholders of a deleted track (stored as -oldTrackId) at a live track again.
    void relinkMixTrack(juce::int64 mixId, juce::int64 oldTrackId, juce::int64 newTrackId);
    int insertMixImage(const juce::String& base64Data);
    void deleteMixImage(int imageId);

    // Cases. getCase leaves the record unchanged when the case is missing.
    juce::int64 insertCase(const tl::CaseMd& record);
    void updateCase(const ScopedTransaction& proof, juce::int64 caseId, const tl::CaseMd& record);
    void getCase(juce::int64 caseId, tl::CaseMd& record);
    void markCasePlayed(juce::int64 caseId, juce::int64 time);
    bool caseNameExists(const juce::String& name);
    void deleteCase(juce::int64 caseId);
    juce::int64 getCaseCount();

    // Tracks imported from an external library. lookupTrackMapping returns -1 and leaves the
    // hashes untouched when the external track is unknown.
    void storeTrackMapping(const ScopedTransaction& proof, const juce::String& extDb, juce::int64 extId,
                           juce::int64 intId, std::uint32_t tagHash, std::uint32_t locationHash);
    juce::int64 lookupTrackMapping(const juce::String& extDb, juce::int64 extId, std::uint32_t& tagHash,
                                   std::uint32_t& locationHash);

private:
    friend class ScopedTransaction;

    void open(int flags, bool forRepository);
    void run(const juce::String& sql, RowCallback rowCallback = nullptr, void* context = nullptr);
    juce::int64 readNumber(const juce::String& sql);

    juce::String path;
    sqlite3* db = nullptr;
    bool startedAfresh = false;
    std::atomic<int> nesting{0};     // open guards of the thread that began the transaction
    std::thread::id transactionOwner; // that thread, while a transaction is open
    std::recursive_mutex lock;        // guards both and BEGIN, COMMIT, ROLLBACK
};
