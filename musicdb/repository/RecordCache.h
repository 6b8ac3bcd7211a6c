#pragma once

#include <juce_core/juce_core.h>

#include <map>

// Records of one kind (mixes or cases) by id. The repository writes every change to the file at
// once, so the cache only mirrors rows; its owner guards it with the cache lock.
template <typename Record>
class RecordCache
{
public:
    // The cached record, or null.
    Record* find(juce::int64 id)
    {
        const auto cached = records.find(id);
        return cached != records.end() ? &cached->second : nullptr;
    }

    // The cached record; when missing, read(id, record) fills a new one and tells whether its row
    // exists. The new record is cached when the row exists or keepMissing is set; null otherwise.
    template <typename Read>
    Record* findOrRead(juce::int64 id, bool keepMissing, Read read)
    {
        if (auto* cached = find(id))
            return cached;
        Record record;
        if (!read(id, record) && !keepMissing)
            return nullptr;
        return &records.emplace(id, record).first->second;
    }

    // Applies change to the cached record, if there is one.
    template <typename Change>
    void changeIfCached(juce::int64 id, Change change)
    {
        if (auto* cached = find(id))
            change(*cached);
    }

    // A cached record counts one more play, at time.
    void markPlayed(juce::int64 id, juce::int64 time)
    {
        changeIfCached(id, [time](Record& cached) {
            ++cached.times_played;
            cached.last_played = time;
        });
    }

    void erase(juce::int64 id) { records.erase(id); }

private:
    std::map<juce::int64, Record> records;
};
