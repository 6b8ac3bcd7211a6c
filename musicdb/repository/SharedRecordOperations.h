/*
 * Each operation first calls refuseIfReadOnly, then pairs a database write, handed in as a member
 * pointer, with a change to cached state under cacheLock. An insert writes first and touches the
 * cache afterwards; an update and a mark as played change the cache first and still hold cacheLock
 * while they write.
 */
#pragma once

// The operations that mixes and cases share, each given the database statement of its kind.
// Included by the two files of those operations only.

#include "musicdb/repository/MusicRepository.h"

template <typename Record>
juce::int64 MusicRepository::insertRecord(const Record& record, juce::int64 (MusicDatabase::*insert)(const Record&),
                                          std::optional<juce::int64>& count)
{
    refuseIfReadOnly();
    juce::int64 id;
    {
        // This lock ends with the block, so it is released before cacheLock is taken.
        WriteLock writeLock(*this);
        id = ((*database).*insert)(record);
    }
    std::lock_guard cacheGuard(cacheLock);
    // A count cached before the insert would miss the new record, so it is dropped; an insert that
    // throws leaves it as it was.
    count.reset();
    return id;
}

template <typename Record>
void MusicRepository::updateRecord(ScopedTransaction& transaction, juce::int64 id, const Record& record,
                                   Record* (MusicRepository::*findCached)(juce::int64, bool),
                                   void (MusicDatabase::*update)(const ScopedTransaction&, juce::int64, const Record&))
{
    refuseIfReadOnly();
    Record stamped = record;
    // Cache and database get the same stamped copy, while the caller's record keeps its old date.
    stamped.date_modified = juce::Time::currentTimeMillis();
    std::lock_guard cacheGuard(cacheLock);
    if (auto* cached = (this->*findCached)(id, false))
        *cached = stamped;
    ((*database).*update)(transaction, id, stamped);
}

template <typename Record>
void MusicRepository::markRecordPlayed(RecordCache<Record>& cache, juce::int64 id,
                                       void (MusicDatabase::*markPlayed)(juce::int64, juce::int64))
{
    refuseIfReadOnly();
    const juce::int64 time = juce::Time::currentTimeMillis();
    std::lock_guard cacheGuard(cacheLock);
    cache.markPlayed(id, time);
    ((*database).*markPlayed)(id, time);
}
