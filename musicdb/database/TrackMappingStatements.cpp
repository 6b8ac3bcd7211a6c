/*
 * Remembers which local track an external library's track became, along with hashes of its tags
 * and location.
 */
#include "musicdb/database/MusicDatabase.h"
#include "musicdb/database/RowReaders.h"
#include "musicdb/database/ScopedTransaction.h"
#include "musicdb/database/SqlText.h"

void MusicDatabase::storeTrackMapping(const ScopedTransaction& proof, const juce::String& extDb, juce::int64 extId,
                                      juce::int64 intId, std::uint32_t tagHash, std::uint32_t locationHash)
{
    // REPLACE lets a repeated import overwrite the row instead of failing on the key. The hashes
    // are widened unsigned, so 4294967295 is not written as -1.
    exec(proof, "REPLACE INTO trackmap VALUES (" + quoteSql(extDb) + ", " + sqlSigned(extId) + ", "
                    + sqlSigned(intId) + ", " + juce::String(juce::uint64(tagHash)) + ", "
                    + juce::String(juce::uint64(locationHash)) + ");");
}

juce::int64 MusicDatabase::lookupTrackMapping(const juce::String& extDb, juce::int64 extId, std::uint32_t& tagHash,
                                              std::uint32_t& locationHash)
{
    // Left uncommitted on purpose of reading only: ending the guard has no changes to undo.
    ScopedTransaction transaction(*this);
    TrackMappingContext mapping;
    exec(transaction,
         "SELECT int_id, tag_hash, location_hash FROM trackmap WHERE ext_db=" + quoteSql(extDb)
             + " AND ext_id=" + sqlSigned(extId) + ";",
         readTrackMapping, &mapping);
    // The context starts with -1 and keeps it when no row arrives, so the caller's hashes stay as
    // they were.
    if (mapping.intId != -1)
    {
        tagHash = mapping.tagHash;
        locationHash = mapping.locationHash;
    }
    return mapping.intId;
}
