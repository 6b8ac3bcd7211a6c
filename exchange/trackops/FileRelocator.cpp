/*
 * Points library tracks at new file paths and takes their cache files along. relocate first builds
 * a map from track id to new location, which addRelatedMoves extends by applying the same change
 * of folder to other missing tracks. It then moves the tracks one at a time: the disc id is looked
 * up, the row, the cache files and the missing mark change under one write lock, and the library
 * is flushed.
 */
#include "exchange/trackops/FileRelocator.h"

#include "exchange/helpers/TrackState.h"
#include "foundation/dialogs/ProgressInterface.h"
#include "foundation/files/CacheFiles.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
constexpr int cacheKinds[] = {0, 1}; // the analysis result, the peak file
constexpr double relatedShare = 0.5;

juce::String locationOf(MusicRepository& library, juce::int64 id)
{
    const MusicRepository::ReadLock lock(library);
    const auto track = library.getTrack(lock, id, false);
    // An unknown id gives an empty string. As an old path this has no tail to share, so
    // addRelatedMoves adds nothing for it.
    return track != nullptr ? track->location : juce::String();
}

bool fileExistsAt(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}

void moveCacheFiles(const juce::String& oldLocation, int oldSize, const juce::String& newLocation)
{
    if (!juce::File::isAbsolutePath(oldLocation))
        return;
    for (const int kind : cacheKinds)
    {
        const juce::File oldFile(getCacheFilePath(kind, oldLocation, oldSize));
        if (!oldFile.existsAsFile())
            continue;
        const juce::File newFile(getCacheFilePath(kind, newLocation, 0));
        // The target folder has to exist first, because moving a file does not create it. A cache
        // file that fails to move does not stop the relocation.
        newFile.getParentDirectory().createDirectory();
        oldFile.moveFileTo(newFile);
    }
}

// Points the track at newLocation with its disc id, and moves its cache files along.
void moveTrack(MusicRepository& library, juce::int64 id, const juce::String& newLocation, const juce::String& discId)
{
    {
        const MusicRepository::WriteLock lock(library);
        const auto track = library.getTrack(lock, id, false);
        if (track == nullptr)
            return;
        // Location and size are kept from before the update, because the names of the old cache
        // files are derived from them.
        const juce::String oldLocation = track->location;
        const int oldSize = track->file_size;
        tl::TrackMd changed;
        changed.location = newLocation;
        changed.discid = discId;
        library.updateTrack(lock, id, changed, trackColumnBit(TrackColumn::location) | trackColumnBit(TrackColumn::discid),
                            false);
        moveCacheFiles(oldLocation, oldSize, newLocation);
        updateTrackMissingFlag(library, id, true);
    }
    // Flushed for each track after the block has released the write lock, so tracks already moved
    // are written before the next one starts.
    library.flush();
}
} // namespace

int findCommonTailStart(const juce::String& oldPath, const juce::String& newPath)
{
    int start = oldPath.length();
    for (int separator = oldPath.lastIndexOfChar('/'); separator >= 0;
         separator = oldPath.substring(0, separator).lastIndexOfChar('/'))
    {
        // The tail is compared with its leading "/", so "x.mp3" does not match the end of
        // "max.mp3". For "/m/Music/A/x.mp3" and "/b/Backup/Music/A/x.mp3" the tails "/x.mp3",
        // "/A/x.mp3" and "/Music/A/x.mp3" match and the whole old path does not, which gives 3.
        if (!newPath.endsWith(oldPath.substring(separator)))
            break;
        start = separator + 1;
    }
    return start;
}

fileRelocator::fileRelocator(juce::int64 id, bool related, juce::String path)
    : trackId(id), relocateRelated(related), newPath(std::move(path))
{
}

void fileRelocator::relocate(ProgressInterface* progress)
{
    progress->setText(TRANS("relocating_files"));
    auto& library = *RepositoryHolder::getComputerRepository();
    std::map<juce::int64, juce::String> moves{{trackId, newPath}};
    const juce::String oldPath = locationOf(library, trackId);
    if (oldPath == newPath)
        return;
    if (relocateRelated)
        addRelatedMoves(oldPath, moves, *progress);
    // With related tracks the search has already used the first half of the bar, so each of four
    // moves adds 0.125. Without them the single move takes it from 0 to 1.
    const double share = relocateRelated ? relatedShare : 1.0;
    double done = 1.0 - share;
    for (const auto& [id, location] : moves) // ascending ids
    {
        // The disc-id dictionary's lock is never taken inside a repository's write lock.
        const auto discId = DiscIdDictionary::getInstance().getDiscId(location);
        moveTrack(library, id, location, discId);
        done += share / double(moves.size());
        progress->setProgress(done);
    }
    progress->setProgress(1.0);
}

void fileRelocator::addRelatedMoves(const juce::String& oldPath, std::map<juce::int64, juce::String>& moves,
                                    ProgressInterface& progress) const
{
    const int tailStart = findCommonTailStart(oldPath, newPath);
    // Not even the file names agree, so no pair of folders can be derived for other tracks.
    if (tailStart >= oldPath.length())
        return;
    const juce::String oldPrefix = oldPath.substring(0, tailStart);
    // The shared tail has the same length in both paths. With old length 16, new length 23 and
    // tailStart 3, the new prefix is the first 3 + 23 - 16 = 10 characters, "/b/Backup/".
    const juce::String newPrefix = newPath.substring(0, tailStart + newPath.length() - oldPath.length());
    auto& library = *RepositoryHolder::getComputerRepository();
    const auto related = library.queryTrackIdsByColumn(TrackColumn::location, oldPrefix, {});
    double done = 0.0;
    for (const auto id : related)
    {
        done += relatedShare / double(related.size());
        progress.setProgress(done);
        const juce::String location = locationOf(library, id);
        // The query matches patterns without case: only a location that begins with the prefix follows.
        if (!location.startsWith(oldPrefix) || fileExistsAt(location))
            continue;
        // "/m/Music/B/y.mp3" becomes "/b/Backup/Music/B/y.mp3". If the query also returns the
        // relocated track itself, this yields newPath again, so its entry in the map does not
        // change.
        const juce::String candidate = newPrefix + location.substring(tailStart);
        if (juce::File(candidate).existsAsFile())
            moves[id] = candidate;
    }
}
