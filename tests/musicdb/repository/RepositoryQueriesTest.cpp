/*
 * Checks the queries that select and sort tracks, mixes and cases, and that search text is treated
 * as data and not as SQL. Tests fill the library through the fixture, run a query with a sort list
 * or a TrackFilter, and compare the ids or values in order. Filters on mixes and cases work
 * through the tracks: a mix or case is selected when it contains a track that passes.
 */
#include "musicdb/records/TrackColumns.h"
#include "tests/musicdb/support/RepositoryFixture.h"

namespace
{
class RepositoryQueriesTest : public RepositoryFixture
{
protected:
    juce::int64 addArtistTrack(const juce::String& artist, const juce::String& album)
    {
        auto track = makeTrack(artist + " song");
        track.artist = artist;
        track.album = album;
        return addTrack(track);
    }
};
} // namespace

TEST_F(RepositoryQueriesTest, PrefixSearchFindsArtistsStartingWithAQuotedText)
{
    const auto obrien = addArtistTrack("O'Brien", "A");
    addArtistTrack("Brien", "B");
    TrackQuery query;
    query.sortColumns = {TrackColumn::title};
    query.groupBy = 1;
    // The search text holds a quote and must match at the start of the name, so "Brien" is not
    // found.
    EXPECT_EQ(repository->queryTrackIdsByColumn(TrackColumn::artist, "O'Br", query), std::vector<juce::int64>{obrien});
}

TEST_F(RepositoryQueriesTest, PrefixSearchTextCannotChangeTheStatement)
{
    addArtistTrack("Alpha", "A");
    addArtistTrack("Beta", "B");
    // Taken literally, no artist begins with these texts, so the results are empty. Were one run
    // as SQL, the tracks could be regrouped or deleted, which the count of 2 rules out.
    for (const char* hostile : {"x' GROUP BY artist; --", "'; DELETE FROM tracks; --", "ORDER BY ;"})
        EXPECT_TRUE(repository->queryTrackIdsByColumn(TrackColumn::artist, hostile, {}).empty()) << hostile;
    EXPECT_EQ(tool("SELECT COUNT(*) FROM tracks;"), "2");
}

TEST_F(RepositoryQueriesTest, DistinctValuesComeCollatedAndEmptyForAnEmptyLibrary)
{
    MusicRepository::ReadLock lock(*repository);
    EXPECT_TRUE(repository->getDiscIds(lock, {}, nullptr).isEmpty());
    addArtistTrack("Zed", "The Wall");
    addArtistTrack("alpha", "Abbey");
    addArtistTrack("Zed", "");
    // The value found twice comes once, and "alpha" precedes "Zed", though comparing bytes would
    // put the capital first.
    EXPECT_EQ(repository->getArtists(lock, {}, nullptr), juce::StringArray({"alpha", "Zed"}));
    EXPECT_EQ(repository->getAlbums(lock, {}, nullptr), juce::StringArray({"Abbey", "The Wall"}));
    // The artist matches without regard to case, and the empty album of the second "Zed" track is
    // left out.
    EXPECT_EQ(repository->getAlbums(lock, "zed", nullptr), juce::StringArray({"The Wall"}));
}

TEST_F(RepositoryQueriesTest, MixAndCaseQueriesSelectByTheirTracks)
{
    const auto house = addArtistTrack("A", "A");
    auto techno = makeTrack("Techno");
    techno.genre = "Techno";
    const auto technoId = addTrack(techno);
    const auto houseMix = addMix("b house"), technoMix = addMix("A techno");
    const auto houseCase = addCase("Case");
    {
        MusicRepository::WriteLock lock(*repository);
        ScopedTransaction transaction(*repository);
        repository->insertMixTrack(lock, transaction, houseMix, house, 0, 0);
        repository->insertMixTrack(lock, transaction, technoMix, technoId, 0, 0);
        repository->addTracksToCase(lock, transaction, houseCase, {house});
        transaction.commit();
    }
    EXPECT_EQ(repository->queryMixIds(nullptr, {}, 0), (std::vector<juce::int64>{houseMix, technoMix}));
    // Sorting by column 0 goes by name, so "A techno" comes before "b house". Without a sort
    // column they come in the order they were added.
    EXPECT_EQ(repository->queryMixIds(nullptr, {0}, 0), (std::vector<juce::int64>{technoMix, houseMix}));
    TrackFilter genre;
    genre.genres.add("Techno");
    EXPECT_EQ(repository->queryMixIds(&genre, {}, 0), std::vector<juce::int64>{technoMix});
    TrackFilter inCase;
    inCase.caseIds.push_back(houseCase);
    // The house track is in both the case and the first mix, and that shared track is what links
    // them.
    EXPECT_EQ(repository->queryMixIds(&inCase, {}, 0), std::vector<juce::int64>{houseMix});
    TrackFilter inMix;
    inMix.mixIds.push_back(technoMix);
    // The one track of this mix is not in the case, so no case qualifies.
    EXPECT_TRUE(repository->queryCaseIds(&inMix, {}, 0).empty());
    inMix.mixIds = {houseMix};
    EXPECT_EQ(repository->queryCaseIds(&inMix, {}, 0), std::vector<juce::int64>{houseCase});

    TrackQuery members;
    TrackFilter caseFilter;
    caseFilter.caseIds.push_back(houseCase);
    members.filter = &caseFilter;
    members.caseMode = true;
    // Each pair holds the track id and the oid of its membership, which is 1 for the first row of
    // the table.
    EXPECT_EQ(repository->getCaseTracks(members), (std::vector<std::pair<juce::int64, juce::int64>>{{house, 1}}));
}
