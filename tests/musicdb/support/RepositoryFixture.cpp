/*
 * Opens a repository on a library file and fills it with predictable tracks, mixes and cases.
 * Track helpers commit before they return, so the rows are in the file when a test asks the
 * sqlite3 tool.
 */
#include "tests/musicdb/support/RepositoryFixture.h"

// The path is declared before the repository in the class, so it is ready when the repository is
// built from it.
RepositoryFixture::RepositoryFixture(int cacheLimit)
    : path(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("library/music.db").getFullPathName()),
      repository(std::make_unique<MusicRepository>(path, MusicRepository::libraryFlags, cacheLimit, "TestEditor"))
{
}

tl::TrackMd RepositoryFixture::makeTrack(const juce::String& title)
{
    tl::TrackMd track;
    track.title = title;
    track.artist = "Artist";
    track.album = "Album";
    track.genre = "House";
    track.location = "/music/" + title + ".mp3";
    // Exactly one megabyte, so a size total in megabytes equals the number of tracks.
    track.file_size = 1048576;
    track.play_time_secs = 200;
    track.bpm = 128.0f;
    return track;
}

std::vector<juce::int64> RepositoryFixture::addTracks(int count, const juce::String& discId)
{
    std::vector<juce::int64> ids;
    ScopedTransaction transaction(*repository);
    // Numbering starts at 1 on each call, so a second call repeats titles and locations under new
    // ids. Nothing is kept if an insert throws, because the commit comes after the loop.
    for (int n = 1; n <= count; ++n)
    {
        auto track = makeTrack("Track " + juce::String(n));
        track.discid = discId;
        ids.push_back(repository->insertTrack(transaction, track));
    }
    transaction.commit();
    return ids;
}

juce::int64 RepositoryFixture::addTrack(const tl::TrackMd& record)
{
    ScopedTransaction transaction(*repository);
    const auto id = repository->insertTrack(transaction, record);
    transaction.commit();
    return id;
}

juce::int64 RepositoryFixture::addTrackWithGlobalId(const juce::String& globalId)
{
    tl::TrackMd track = makeTrack("Track " + globalId);
    track.global_id = globalId;
    return addTrack(track);
}

juce::int64 RepositoryFixture::addMix(const juce::String& name)
{
    tl::MixMd mix;
    mix.name = name;
    return repository->insertMix(mix);
}

juce::int64 RepositoryFixture::addCase(const juce::String& name)
{
    tl::CaseMd record;
    record.name = name;
    return repository->insertCase(record);
}
