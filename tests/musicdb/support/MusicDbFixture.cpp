/*
 * Creates a music database and gives tests short ways to add and query rows without a repository.
 * Each helper opens its own transaction, and those that change data commit it, since an
 * uncommitted one is rolled back when its guard ends.
 */
#include "tests/musicdb/support/MusicDbFixture.h"

#include "musicdb/database/DatabaseFile.h"


namespace
{
// Row callback for exec. A NULL becomes 0, so callers cannot tell the two apart; returning 0 lets
// SQLite go on to the next row.
int collectIds(void* ids, int, char** texts, char**)
{
    static_cast<std::vector<juce::int64>*>(ids)->push_back(texts[0] == nullptr ? 0 : std::atoll(texts[0]));
    return 0;
}
} // namespace

MusicDbFixture::MusicDbFixture()
    : path(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("library/music.db").getFullPathName()),
      database(DatabaseFile::open(path, MusicDatabase::openForWriting | MusicDatabase::openCreate))
{
}

juce::int64 MusicDbFixture::addTrack(const tl::TrackMd& record)
{
    ScopedTransaction transaction(*database);
    const auto id = database->insertTrack(transaction, record, -1);
    transaction.commit();
    return id;
}

std::vector<juce::int64> MusicDbFixture::queryIds(const juce::String& sql)
{
    std::vector<juce::int64> ids;
    // Not committed, so this is for reading only: a change made by the statement would be lost.
    ScopedTransaction transaction(*database);
    database->exec(transaction, sql, collectIds, &ids);
    return ids;
}

void MusicDbFixture::execute(const juce::String& sql)
{
    ScopedTransaction transaction(*database);
    database->exec(transaction, sql);
    transaction.commit();
}

tl::TrackMd MusicDbFixture::makeTrack(const juce::String& title, const juce::String& artist)
{
    tl::TrackMd track;
    track.title = title;
    track.artist = artist;
    track.album = "Album";
    track.genre = "House";
    // Derived from the title, so two records with the same title also share a location.
    track.location = "/music/" + title + ".mp3";
    track.format = "mp3";
    track.track_number = 1;
    track.year = 2001;
    track.bit_rate = 320;
    track.sample_rate = 44100;
    track.file_size = 1048576;
    track.play_time_secs = 200;
    track.rating = 3;
    track.date_added = 1000;
    track.bpm = 128.0f;
    track.analysis_ver = 1;
    return track;
}
