/*
 * Turns the parser's nested dictionary events into import calls. The finder routes the top level
 * to the tracks or playlists handler, each of which reuses one inner object: it is reset when a
 * dictionary opens, filled by the value callbacks and handed to the import when the dictionary
 * closes. Playlists name their tracks by numbers local to the file, which are resolved through the
 * ids the tracks handler has remembered, so the tracks must be read before the playlists. An
 * import call that returns false becomes an exception, which ends the reading.
 */
#include "exchange/itunes/ITunesTracksHandler.h"

#include "exchange/itunes/Crc32.h"
#include "musicdb/records/TrackColumns.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace tl
{
namespace
{
enum class ValueType { string, integer, date };
constexpr int noColumn = -1;

// One key of a track dictionary and where its value goes; exactly one target is set, or none for
// the two keys the handler keeps for itself.
struct TrackKey
{
    const char* name; // lower-case
    int column;
    ValueType type;
    juce::String TrackMd::*text = nullptr;
    int TrackMd::*number = nullptr;
    juce::int64 TrackMd::*date = nullptr;
};

using C = TrackColumn::Code;
// Sorted by name for the search by halving.
const TrackKey trackKeys[] = {
    {"album", C::album, ValueType::string, &TrackMd::album},
    {"artist", C::artist, ValueType::string, &TrackMd::artist},
    {"bit rate", C::bit_rate, ValueType::integer, nullptr, &TrackMd::bit_rate},
    {"comments", C::comments, ValueType::string, &TrackMd::comments},
    {"date added", C::date_added, ValueType::date, nullptr, nullptr, &TrackMd::date_added},
    {"disc count", C::number_of_discs, ValueType::integer, nullptr, &TrackMd::number_of_discs},
    {"disc number", C::disc_number, ValueType::integer, nullptr, &TrackMd::disc_number},
    {"genre", C::genre, ValueType::string, &TrackMd::genre},
    {"kind", C::format, ValueType::string, &TrackMd::format},
    {"location", C::location, ValueType::string, &TrackMd::location},
    {"name", C::title, ValueType::string, &TrackMd::title},
    {"persistent id", noColumn, ValueType::string},
    {"rating", C::rating, ValueType::integer, nullptr, &TrackMd::rating},
    {"sample rate", C::sample_rate, ValueType::integer, nullptr, &TrackMd::sample_rate},
    {"size", C::file_size, ValueType::integer, nullptr, &TrackMd::file_size},
    {"total time", C::play_time_secs, ValueType::integer, nullptr, &TrackMd::play_time_secs},
    {"track count", C::number_of_tracks, ValueType::integer, nullptr, &TrackMd::number_of_tracks},
    {"track id", noColumn, ValueType::integer},
    {"track number", C::track_number, ValueType::integer, nullptr, &TrackMd::track_number},
    {"year", C::year, ValueType::integer, nullptr, &TrackMd::year},
};
constexpr std::size_t longestMatchingKey = 39;

const TrackKey* findTrackKey(const juce::String& key)
{
    if (key.length() > static_cast<int>(longestMatchingKey))
        return nullptr;
    const std::string lower = key.toLowerCase().toStdString();
    // The search yields the first name not less than the key, hence the equality test after it:
    // "album artist" lands on "artist" and is rejected. A table row out of order could be missed.
    const auto found = std::lower_bound(std::begin(trackKeys), std::end(trackKeys), lower,
                                        [](const TrackKey& entry, const std::string& name) { return name > entry.name; });
    return found != std::end(trackKeys) && lower == found->name ? found : nullptr;
}

// All 64 bits are used, so an id whose top bit is set comes out negative; the sign of an external
// id means nothing.
juce::int64 hexadecimalId(const juce::String& text)
{
    return text.getHexValue64();
}
} // namespace

iTunesTracksHandler::iTunesTracksHandler(IExternalMusicDBImportCallback& import)
    : tracks(import), playlists(import, tracks), finder(import, tracks, playlists)
{
}

ICFDictionaryDictCallback* iTunesTracksHandler::onRootDict()
{
    return &finder;
}

// The finder: the top level holds the "Tracks" dictionary and the "Playlists" array.

iTunesTracksHandler::TracksPlaylistsFinderHandler::TracksPlaylistsFinderHandler(IExternalMusicDBImportCallback& import,
                                                                                TracksHandler& tracks,
                                                                                PlayListsHandler& playlists)
    : import(import), tracks(import.skipTracks() ? nullptr : &tracks),
      playlists(import.skipPlaylists() ? nullptr : &playlists)
{
}

// The key is not looked at: a dictionary at this level is taken for the tracks. The pointer is
// null when the import skips them, which is asked once, at construction, so the import's choices
// must be settled by then.
ICFDictionaryDictCallback* iTunesTracksHandler::TracksPlaylistsFinderHandler::onDict(const juce::String&)
{
    return tracks;
}

void iTunesTracksHandler::TracksPlaylistsFinderHandler::onDictEnd(ICFDictionaryDictCallback* dict)
{
    // The import works off its queued files at this point, so that their mappings exist when the
    // playlists after it are resolved.
    if (dict == tracks)
        import.tracksDone();
}

ICFDictionaryArrayCallback* iTunesTracksHandler::TracksPlaylistsFinderHandler::onArray(const juce::String&)
{
    return playlists;
}

void iTunesTracksHandler::TracksPlaylistsFinderHandler::onArrayEnd(ICFDictionaryArrayCallback* array)
{
    if (array == playlists)
        import.playlistsDone();
}

// Tracks.

ICFDictionaryDictCallback* iTunesTracksHandler::TracksHandler::onDict(const juce::String&)
{
    // The same object serves each track, so values left by the previous one must go first.
    track.reset();
    return &track;
}

void iTunesTracksHandler::TracksHandler::onDictEnd(ICFDictionaryDictCallback*)
{
    // Without a persistent id there is nothing to map the track by, so it is neither reported nor
    // remembered for playlists.
    if (track.persistentId.isEmpty())
        return;
    const juce::int64 id = hexadecimalId(track.persistentId);
    persistentIds[track.trackNumber] = id;
    // Set even when the dictionary has no rating, so the rating column is part of each track
    // handed over.
    track.mask |= trackColumnBit(C::rating);
    // iTunes gives milliseconds and ratings from 0 to 100.
    track.track.play_time_secs = static_cast<int>(static_cast<unsigned>(track.track.play_time_secs) / 1000u);
    // Both divisions truncate: 90 gives 4 just as 80 does, and 245999 ms give 245 s. Going through
    // unsigned recovers values that onInteger wrapped: 3000000000 ms is held as -1294967296 and
    // still becomes 3000000 s.
    track.track.rating = static_cast<int>(static_cast<unsigned>(track.track.rating) / 20u);
    if (!import.importTrack(sourceName, id, track.track, track.tagChecksum, track.locationChecksum, track.mask))
        throw std::exception();
}

juce::int64 iTunesTracksHandler::TracksHandler::persistentIdOf(std::int64_t trackNumber) const
{
    const auto found = persistentIds.find(static_cast<int>(trackNumber));
    // An unknown number gives 0, which stays in the playlist's items; the importer leaves it out
    // when no mapping has that id.
    return found == persistentIds.end() ? 0 : found->second;
}

void iTunesTracksHandler::TrackHandler::reset()
{
    trackNumber = 0;
    track = TrackMd();
    // The checksums are compared with those stored by earlier passes, so each track must start
    // from the same value.
    tagChecksum = crc32Initial;
    locationChecksum = crc32Initial;
    mask = 0;
    persistentId = {};
}

void iTunesTracksHandler::TrackHandler::onString(const juce::String& key, const char* utf8)
{
    const TrackKey* entry = findTrackKey(key);
    // The type test also protects the branch below: a "year" given as a string has no text target
    // and would otherwise be taken for the persistent id.
    if (entry == nullptr || entry->type != ValueType::string)
        return;
    const juce::String value = juce::String::fromUTF8(utf8).trim();
    if (entry->text != nullptr)
        track.*(entry->text) = value;
    else
        persistentId = value;
}

void iTunesTracksHandler::TrackHandler::onInteger(const juce::String& key, std::int64_t value)
{
    const TrackKey* entry = findTrackKey(key);
    if (entry == nullptr || entry->type != ValueType::integer)
        return;
    // Keeps the low 32 bits, so larger values wrap instead of being clamped.
    const int low32 = static_cast<int>(static_cast<std::uint32_t>(value));
    if (entry->number != nullptr)
        track.*(entry->number) = low32;
    else
        trackNumber = low32;
}

void iTunesTracksHandler::TrackHandler::onDate(const juce::String& key, juce::int64 millisecondsUtc)
{
    const TrackKey* entry = findTrackKey(key);
    // No test for a null target is needed, as the one date key in the table has one.
    if (entry != nullptr && entry->type == ValueType::date)
        track.*(entry->date) = millisecondsUtc;
}

void iTunesTracksHandler::TrackHandler::onValueText(const juce::String& key, const char* utf8, std::size_t length)
{
    const TrackKey* entry = findTrackKey(key);
    // The track number and persistent id have no column and stay out of the checksums, so iTunes
    // renumbering its tracks does not look like a change.
    if (entry == nullptr || entry->column == noColumn)
        return;
    mask |= trackColumnBit(entry->column);
    // The location is summed apart from the tags, which lets the importer tell a moved file from a
    // retagged one.
    std::uint32_t& checksum = entry->column == C::location ? locationChecksum : tagChecksum;
    checksum = crc32Update(checksum, utf8, length);
}

// Playlists.

ICFDictionaryDictCallback* iTunesTracksHandler::PlayListsHandler::onDict(const juce::String&)
{
    playlist.reset();
    return &playlist;
}

void iTunesTracksHandler::PlayListsHandler::onDictEnd(ICFDictionaryDictCallback*)
{
    // An empty playlist is not reported at all.
    if (playlist.items.empty())
        return;
    if (!import.importPlaylist(sourceName, playlist.name, hexadecimalId(playlist.persistentId), playlist.master,
                               playlist.items))
        throw std::exception();
}

// The items are lent to importPlaylist by reference and cleared here for the next playlist, so a
// receiver that needs them longer must copy them.
void iTunesTracksHandler::PlayListHandler::reset()
{
    master = false;
    name = {};
    persistentId = {};
    items.clear();
    items.reserve(1000);
}

void iTunesTracksHandler::PlayListHandler::onBool(const juce::String& key, bool value)
{
    if (key.equalsIgnoreCase("master"))
        master = value;
}

void iTunesTracksHandler::PlayListHandler::onString(const juce::String& key, const char* utf8)
{
    // Unlike the track values, the name is not trimmed.
    if (key.equalsIgnoreCase("name"))
        name = juce::String::fromUTF8(utf8);
    else if (key.equalsIgnoreCase("playlist persistent id"))
        persistentId = juce::String::fromUTF8(utf8);
}

void iTunesTracksHandler::PlayListItemHandler::onInteger(const juce::String&, std::int64_t value)
{
    // The number is resolved at once, and the order of the items is the playlist's order.
    items.push_back(tracks.persistentIdOf(value));
}
} // namespace tl
