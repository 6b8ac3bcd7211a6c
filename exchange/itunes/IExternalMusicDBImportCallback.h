#pragma once

#include "musicdb/records/TrackMd.h"

#include <cstdint>
#include <vector>

namespace tl
{
// What a pass over an external library receives: one call per track, then one per playlist. The
// source name is the library's ("iTunes"). A false answer from importTrack or importPlaylist ends
// the pass with std::exception; any exception they throw reaches the pass's caller.
class IExternalMusicDBImportCallback
{
public:
    virtual ~IExternalMusicDBImportCallback() = default;
    virtual bool skipTracks() { return false; }
    virtual bool skipPlaylists() { return false; }
    // externalId: the track's persistent id; mask: the track columns (TrackColumns.h) the library gave.
    virtual bool importTrack(const juce::String& source, juce::int64 externalId, const TrackMd& track,
                             std::uint32_t tagChecksum, std::uint32_t locationChecksum, std::uint64_t mask) = 0;
    virtual void tracksDone() {}
    // trackIds: the persistent ids of the playlist's tracks in order, 0 for a track that was not read.
    virtual bool importPlaylist(const juce::String& source, const juce::String& name, juce::int64 externalId,
                                bool master, const std::vector<juce::int64>& trackIds) = 0;
    virtual void playlistsDone() {}
};
} // namespace tl
