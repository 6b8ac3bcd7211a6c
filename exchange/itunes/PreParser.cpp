/*
 * Compares a library's tracks and playlists with the mappings stored in the repository and
 * condenses the result into two flags and a count. Tracks must be reported before playlists,
 * because importPlaylist relies on the flags importTrack has set. Both flags only ever go from
 * false to true.
 */
#include "exchange/itunes/PreParser.h"

#include "exchange/itunes/ITunesTrackFile.h"
#include "exchange/itunes/ThreadStopException.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

PreParser::PreParser(MusicRepository& repository, const juce::Thread& thread) : repository(repository), thread(thread)
{
}

bool PreParser::importTrack(const juce::String& source, juce::int64 externalId, const tl::TrackMd& track,
                            std::uint32_t tagChecksum, std::uint32_t locationChecksum, std::uint64_t)
{
    if (thread.threadShouldExit())
        throw ThreadStopException();
    // A track without an importable path counts neither as new nor as a sign of a known library.
    if (importableTrackPath(track.location).isEmpty())
        return true;
    std::uint32_t storedTags = 0, storedLocation = 0;
    MusicRepository::ReadLock lock(repository);
    const juce::int64 trackId = repository.lookupTrackMapping(lock, source, externalId, storedTags, storedLocation);
    if (trackId < 0)
    {
        somethingNew = true;
        return true;
    }
    knownLibrary = true;
    // The edit check comes last, so the track is loaded only when a checksum differs.
    if ((storedTags != tagChecksum || storedLocation != locationChecksum) && !isEditedHere(trackId))
        somethingNew = true;
    return true;
}

bool PreParser::isEditedHere(juce::int64 trackId)
{
    MusicRepository::ReadLock lock(repository);
    const auto track = repository.getTrack(lock, trackId, false);
    return track != nullptr && (track->track_flags & trackflags::userEdited) != 0;
}

bool PreParser::importPlaylist(const juce::String& source, const juce::String& name, juce::int64, bool master,
                               const std::vector<juce::int64>& trackIds)
{
    // The master playlist only supplies the count; its name is never looked up as a case.
    if (master)
    {
        trackCount = static_cast<int>(trackIds.size());
        return true;
    }
    // A playlist counts as new only in a known library, and once something new is found no further
    // lookup can change the answer.
    if (!knownLibrary || somethingNew)
        return true;
    MusicRepository::ReadLock lock(repository);
    if (repository.caseNameExists(lock, name))
        return true;
    // One mapped track is enough; a playlist with none leaves somethingNew unchanged.
    for (const juce::int64 externalId : trackIds)
    {
        std::uint32_t storedTags = 0, storedLocation = 0;
        if (repository.lookupTrackMapping(lock, source, externalId, storedTags, storedLocation) >= 0)
        {
            somethingNew = true;
            break;
        }
    }
    return true;
}
