/*
 * Fills a music library with computed tracks and puts questions about the same file to the sqlite3
 * tool, so that a test has a second answer to compare with the library's own. Each record depends
 * on its number alone, so equal counts give equal records. Once the constructor has committed
 * them, statements ending in toolOrderBy's clause can be run through toolIds.
 */
#include "tests/libraryviews/support/LargeLibrary.h"

#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/SqliteTool.h"

#include <sstream>

namespace
{
// The lengths of these arrays are repeated as ranges at the calls of spread (8 here, 7 for genres
// and keys), so change both together.
const char* const words[] = {"love", "night", "glove", "summer", "lovely", "rain", "dance", "blue"};
const char* const genres[] = {"house", "techno", "pop", "rock", "jazz", "soul", "funk"};
// Keys of one digit: the library sorts numbers within texts by value, the tool by character.
const char* const keys[] = {"1A", "2A", "5B", "8A", "9B", "4A", "6A"};

// A spread of numbers that differs from the insertion order.
int spread(int n, int salt, int range)
{
    // Unsigned 64-bit arithmetic keeps the product from overflowing int, and the result lies in 0
    // .. range - 1. For n = 1, salt = 1, range = 8 the sum 2654476264 leaves 0, so track 1 gets
    // the word "love".
    return int((std::uint64_t(n) * 2654435761u + std::uint64_t(salt) * 40503u) % std::uint64_t(range));
}

// Numbers within texts have one width, so that the library's numeric collation and the tool's
// character order agree.
juce::String padded(int n)
{
    // Six digits is a minimum: from 1000000 on the width grows and the two orders part.
    return juce::String(n).paddedLeft('0', 6);
}

juce::String word(int n, int salt)
{
    return words[spread(n, salt, 8)];
}

// The tool's expression of a sort key: tempos sort rounded, as the library sorts them.
std::string sqlKey(int code)
{
    if (code == TrackColumn::bpm)
        return "ROUND(bpm,0)";
    return trackColumnName(code).toStdString();
}

} // namespace

tl::TrackMd largeLibraryTrack(int n)
{
    tl::TrackMd track;
    track.title = "song " + padded(n) + " " + word(n, 1);
    track.artist = "artist " + padded(spread(n, 2, 300)) + " " + word(n, 3);
    track.album = "album " + padded(spread(n, 4, 900));
    track.genre = genres[spread(n, 5, 7)];
    track.composer = "composer " + padded(spread(n, 6, 50));
    track.comments = "comment " + padded(spread(n, 7, 40));
    track.label = "label " + padded(spread(n, 8, 30));
    track.producer = "producer " + padded(spread(n, 9, 20));
    track.remixer = "remixer " + padded(spread(n, 10, 25));
    track.format = spread(n, 11, 2) == 0 ? "mp3" : "flac";
    track.location = "/music/folder " + padded(spread(n, 12, 60)) + "/file " + padded(n) + ".mp3";
    track.key = keys[spread(n, 13, 7)];
    track.track_number = spread(n, 14, 15);
    track.number_of_tracks = 14;
    track.year = 1980 + spread(n, 15, 40);
    track.bit_rate = 128 + 32 * spread(n, 16, 6);
    track.sample_rate = spread(n, 17, 2) == 0 ? 44100 : 48000;
    track.file_size = 1000000 + spread(n, 18, 9000000);
    track.play_time_secs = 120 + spread(n, 19, 400);
    track.rating = spread(n, 20, 6);
    // The cast comes before the multiplication because 99999 * 60000 does not fit in an int.
    track.date_added = 1600000000000LL + juce::int64(spread(n, 21, 100000)) * 60000;
    track.last_played = spread(n, 22, 3) == 0 ? 0 : 1650000000000LL + juce::int64(spread(n, 23, 100000)) * 60000;
    track.times_played = spread(n, 24, 20);
    track.cue_point = spread(n, 25, 100000);
    track.bpm = float(90 + spread(n, 26, 60));
    track.track_flags = 2;
    return track;
}

LargeLibrary::LargeLibrary(const juce::File& folder, int trackCount)
    : path(folder.getChildFile("music.db").getFullPathName()),
      library(std::make_unique<MusicRepository>(path, MusicRepository::libraryFlags, 2000, "TestEditor"))
{
    // The tool reads the file over its own connection, so it sees the rows only after the commit.
    ScopedTransaction transaction(*library);
    for (int n = 1; n <= trackCount; ++n)
        library->insertTrack(transaction, largeLibraryTrack(n));
    transaction.commit();
}

std::string LargeLibrary::tool(const std::string& sql) const
{
    return sqliteToolQuery(path.toStdString(), sql);
}

std::vector<juce::int64> LargeLibrary::toolIds(const std::string& sql) const
{
    return idLines(tool(sql));
}

std::vector<juce::int64> idLines(const std::string& text)
{
    std::vector<juce::int64> ids;
    std::istringstream lines(text);
    // Keeps the tool's order; empty text gives no ids, while a blank or non-numeric line makes
    // stoll throw.
    for (std::string line; std::getline(lines, line);)
        ids.push_back(std::stoll(line));
    return ids;
}

std::string toolOrderBy(int sortColumn, bool descending)
{
    using namespace TrackColumn;
    // Title ends each list because it is unique and so settles any remaining tie.
    std::vector<int> keys;
    if (sortColumn == artist)
        keys = {artist, album, track_number, title};
    else if (sortColumn == album)
        keys = {album, track_number, title};
    else if (sortColumn == track_number)
        keys = {track_number, album, title};
    else if (sortColumn == location || sortColumn == bit_rate || sortColumn == sample_rate || sortColumn == file_size)
        keys = {sortColumn, title};
    else
        keys = {sortColumn, artist, album, track_number, title};
    std::string sql = " ORDER BY ";
    for (size_t k = 0; k < keys.size(); ++k)
    {
        bool down = descending;
        // Rating alone runs opposite to the direction asked, and only as first key: ascending
        // gives rating DESC, then artist, album, track number and title ASC.
        if (k == 0 && sortColumn == rating)
            down = !down;
        sql += (k ? ", " : "") + sqlKey(keys[k]) + (down ? " DESC" : " ASC");
    }
    return sql;
}
