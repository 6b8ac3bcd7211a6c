#pragma once

#include "exchange/itunes/CFDictionaryCallbacks.h"
#include "exchange/itunes/IExternalMusicDBImportCallback.h"

#include <unordered_map>

namespace tl
{
// Reads an iTunes library's property list: the "Tracks" dictionary becomes one importTrack call per
// track that has a persistent id (with a checksum over its tag texts and one over its location), the
// "Playlists" array one importPlaylist call per playlist with items. One object per pass; the only
// thing that grows is the map from iTunes track number to persistent id.
class iTunesTracksHandler : public ICFDictionaryPlistCallback
{
public:
    explicit iTunesTracksHandler(IExternalMusicDBImportCallback& import);

    ICFDictionaryDictCallback* onRootDict() override;
    void onRootDictEnd(ICFDictionaryDictCallback*) override {}

    static constexpr const char* sourceName = "iTunes";

private:
    class TrackHandler : public ICFDictionaryDictCallback
    {
    public:
        void reset();
        void onString(const juce::String& key, const char* utf8) override;
        void onInteger(const juce::String& key, std::int64_t value) override;
        void onDate(const juce::String& key, juce::int64 millisecondsUtc) override;
        void onValueText(const juce::String& key, const char* utf8, std::size_t length) override;

        int trackNumber = 0;
        TrackMd track;
        std::uint32_t tagChecksum = 0, locationChecksum = 0;
        std::uint64_t mask = 0;
        juce::String persistentId;
    };

    class TracksHandler : public ICFDictionaryDictCallback
    {
    public:
        explicit TracksHandler(IExternalMusicDBImportCallback& import) : import(import) {}
        ICFDictionaryDictCallback* onDict(const juce::String&) override;
        void onDictEnd(ICFDictionaryDictCallback*) override;
        // The persistent id of a track read so far, 0 when none was.
        juce::int64 persistentIdOf(std::int64_t trackNumber) const;

    private:
        IExternalMusicDBImportCallback& import;
        TrackHandler track;
        std::unordered_map<int, juce::int64> persistentIds;
    };

    class PlayListItemHandler : public ICFDictionaryDictCallback
    {
    public:
        PlayListItemHandler(const TracksHandler& tracks, std::vector<juce::int64>& items) : tracks(tracks), items(items) {}
        void onInteger(const juce::String&, std::int64_t value) override;

    private:
        const TracksHandler& tracks;
        std::vector<juce::int64>& items;
    };

    class PlayListItemsHandler : public ICFDictionaryArrayCallback
    {
    public:
        explicit PlayListItemsHandler(PlayListItemHandler& item) : item(item) {}
        ICFDictionaryDictCallback* onDict(const juce::String&) override { return &item; }

    private:
        PlayListItemHandler& item;
    };

    class PlayListHandler : public ICFDictionaryDictCallback
    {
    public:
        explicit PlayListHandler(const TracksHandler& tracks) : item(tracks, items), itemsHandler(item) {}
        void reset();
        void onBool(const juce::String& key, bool value) override;
        void onString(const juce::String& key, const char* utf8) override;
        ICFDictionaryArrayCallback* onArray(const juce::String&) override { return &itemsHandler; }

        juce::String name, persistentId;
        bool master = false;
        std::vector<juce::int64> items;

    private:
        PlayListItemHandler item;
        PlayListItemsHandler itemsHandler;
    };

    class PlayListsHandler : public ICFDictionaryArrayCallback
    {
    public:
        PlayListsHandler(IExternalMusicDBImportCallback& import, const TracksHandler& tracks)
            : import(import), playlist(tracks) {}
        ICFDictionaryDictCallback* onDict(const juce::String&) override;
        void onDictEnd(ICFDictionaryDictCallback*) override;

    private:
        IExternalMusicDBImportCallback& import;
        PlayListHandler playlist;
    };

    class TracksPlaylistsFinderHandler : public ICFDictionaryDictCallback
    {
    public:
        TracksPlaylistsFinderHandler(IExternalMusicDBImportCallback& import, TracksHandler& tracks,
                                     PlayListsHandler& playlists);
        ICFDictionaryDictCallback* onDict(const juce::String&) override;
        void onDictEnd(ICFDictionaryDictCallback*) override;
        ICFDictionaryArrayCallback* onArray(const juce::String&) override;
        void onArrayEnd(ICFDictionaryArrayCallback*) override;

    private:
        IExternalMusicDBImportCallback& import;
        TracksHandler* tracks;       // null when the pass skips tracks
        PlayListsHandler* playlists; // null when it skips playlists
    };

    TracksHandler tracks;
    PlayListsHandler playlists;
    TracksPlaylistsFinderHandler finder;
};
} // namespace tl
