/*
 * Writes one atom for each library track that loads and has a known format, and returns their ids
 * in writing order. A track's index is its place in that result, so skipped tracks leave no gap.
 * The three DistinctTexts lists live for one export and number genres, artists and albums across
 * its tracks.
 */
#include "exchange/mep7000/TrackList.h"

#include "exchange/mep7000/TextAtoms.h"
#include "exchange/mep7000/TrackRecords.h"

#include <cmath>

namespace mep7000
{
namespace
{
const char* const libraryTrackFolder = "/vrdb_tracks/";
const char* const playerTrackFolder = "/.Vantrelle/Music/";

void writeTrackAtom(const tl::TrackMd& track, int formatCode, int index, juce::OutputStream& stream,
                    AtomWriter& pdtl, DistinctTexts (&texts)[3])
{
    AtomWriter atom("pdti", stream, &pdtl);
    atom.writeInt32(5);
    atom.writeByte(formatCode);
    atom.writeByte(1);
    atom.writeByte(0);
    atom.writeByte(0);
    atom.writeInt32(index);
    atom.writeInt32(index);
    atom.writeInt32(track.file_size);
    atom.writeInt32(-1);
    atom.writeInt16(track.track_number & 0xffff);
    // The fraction is dropped, not rounded: 127.9 is written as 127.
    atom.writeInt16(static_cast<int>(std::trunc(track.bpm)));
    atom.writeInt32(-1);
    atom.writeInt32(0x7fffff);
    atom.endHeader();
    // The kinds 0 to 2 double as positions in texts; titles and paths have no list and get index
    // 0.
    writeStringAtom(track.genre, genreText, stream, atom, &texts[genreText]);
    writeStringAtom(track.artist, artistText, stream, atom, &texts[artistText]);
    writeStringAtom(track.album, albumText, stream, atom, &texts[albumText]);
    writeStringAtom(track.title, titleText, stream, atom, nullptr);
    writeStringAtom(track.location.replace(libraryTrackFolder, playerTrackFolder), pathText, stream, atom, nullptr);
    atom.commit();
}
} // namespace

int formatCodeOf(const juce::String& location)
{
    // Without this check a dotless name such as "mp3" would pass as an extension, since
    // fromLastOccurrenceOf returns the whole string when nothing is found.
    if (!location.containsChar('.'))
        return 0;
    const auto extension = location.fromLastOccurrenceOf(".", false, false).toUpperCase();
    static const std::map<juce::String, int> codes{{"MP3", 1}, {"AAC", 2},  {"MP4", 3},  {"M4A", 4},
                                                   {"WAV", 12}, {"AIF", 13}, {"AIFF", 13}};
    const auto found = codes.find(extension);
    return found != codes.end() ? found->second : 0;
}

std::vector<juce::int64> writeTrackList(MusicRepository& repository, juce::OutputStream& stream, AtomWriter& pddb)
{
    const std::vector<juce::int64> ids = repository.queryTrackIds(TrackQuery{});
    AtomWriter pdtl("pdtl", stream, &pddb);
    pdtl.writeInt32(static_cast<int>(ids.size()));
    pdtl.endHeader();

    std::vector<juce::int64> exported;
    DistinctTexts texts[3];
    {
        const MusicRepository::ReadLock lock(repository);
        forEachTrack(repository, lock, ids, [&](juce::int64 id, const tl::TrackMd* track) {
            const int formatCode = track != nullptr ? formatCodeOf(track->location) : 0;
            if (formatCode == 0)
                return;
            // The size before push_back is the index: if the second of three tracks is skipped,
            // the first and third get 0 and 1.
            writeTrackAtom(*track, formatCode, static_cast<int>(exported.size()), stream, pdtl, texts);
            exported.push_back(id);
        });
    }

    // The count written first covered every queried id; with 10 ids and 2 skipped tracks it
    // changes from 10 to 8.
    pdtl.patchInt32(12, static_cast<juce::int64>(exported.size()));
    pdtl.commit();
    return exported;
}
} // namespace mep7000
