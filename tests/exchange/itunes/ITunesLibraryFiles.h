#pragma once

#include "exchange/itunes/IExternalMusicDBImportCallback.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// iTunes library files for the import's tests, written by python3's plistlib (itunes_library.py)
// from a JSON description: {"tracks": [{"Track ID": 1, "Name": ...}], "playlists": [...],
// "replace": [[old text, new text]]}.
juce::File writeITunesLibrary(const juce::var& description, const juce::File& file);

// The values python3 derives from the file's track dictionaries, one object per track, keys
// lower-cased (itunes_library.py expect).
std::vector<juce::var> pythonReadTracks(const juce::File& library);

// "file://localhost" + the path with its blanks escaped, as iTunes writes locations.
juce::String iTunesLocation(const juce::File& file);

// A track dictionary: id, persistent id (none when empty), name and location.
juce::var iTunesTrack(int trackId, const juce::String& persistentId, const juce::String& name,
                      const juce::String& location);
// A playlist dictionary with items by track id.
juce::var iTunesPlaylist(const juce::String& name, const std::vector<int>& trackIds, bool master = false);
// {"tracks": tracks, "playlists": playlists}
juce::var iTunesLibrary(const juce::Array<juce::var>& tracks, const juce::Array<juce::var>& playlists);

// Records every call of a pass; onTrack may throw to stop it.
class RecordingImportCallback : public tl::IExternalMusicDBImportCallback
{
public:
    struct Track
    {
        juce::int64 id;
        tl::TrackMd track;
        std::uint32_t tagChecksum, locationChecksum;
        std::uint64_t mask;
    };
    struct Playlist
    {
        juce::String name;
        juce::int64 id;
        bool master;
        std::vector<juce::int64> items;
    };

    bool importTrack(const juce::String& source, juce::int64 externalId, const tl::TrackMd& track,
                     std::uint32_t tagChecksum, std::uint32_t locationChecksum, std::uint64_t mask) override
    {
        sources.add(source);
        tracks.push_back({externalId, track, tagChecksum, locationChecksum, mask});
        if (onTrack)
            onTrack(static_cast<int>(tracks.size()));
        return true;
    }
    void tracksDone() override { ++tracksDoneCalls; }
    bool importPlaylist(const juce::String& source, const juce::String& name, juce::int64 externalId, bool master,
                        const std::vector<juce::int64>& trackIds) override
    {
        sources.add(source);
        playlists.push_back({name, externalId, master, trackIds});
        return true;
    }
    void playlistsDone() override { ++playlistsDoneCalls; }

    const Track* find(juce::int64 id) const
    {
        for (const auto& track : tracks)
            if (track.id == id)
                return &track;
        return nullptr;
    }

    std::vector<Track> tracks;
    std::vector<Playlist> playlists;
    juce::StringArray sources;
    int tracksDoneCalls = 0, playlistsDoneCalls = 0;
    std::function<void(int tracksSoFar)> onTrack;
};
