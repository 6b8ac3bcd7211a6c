#pragma once

#include "musicdb/repository/MusicRepository.h"

#include <memory>
#include <string>

// A library of many tracks whose texts are lower-case ASCII (where the library's collation and the
// sqlite3 tool agree) and whose titles are unique, so that no two rows of any sort order tie. Made
// by the program's own repository in the test's HOME.
class LargeLibrary
{
public:
    // The library file "music.db" in folder.
    LargeLibrary(const juce::File& folder, int trackCount);

    MusicRepository& repository() { return *library; }
    // The sqlite3 tool's answer to one statement on the library's file.
    std::string tool(const std::string& sql) const;
    // The track ids the tool lists for one statement, one per line.
    std::vector<juce::int64> toolIds(const std::string& sql) const;

    juce::String path;

private:
    std::unique_ptr<MusicRepository> library;
};

// The track record of number n of a large library.
tl::TrackMd largeLibraryTrack(int n);

// " ORDER BY ..." of the track view's sort keys and directions for a sort column, as the sqlite3 tool
// runs it (tempos rounded, as the library sorts them).
std::string toolOrderBy(int sortColumn, bool descending);

// The numbers of a tool's output, one a line.
std::vector<juce::int64> idLines(const std::string& text);
