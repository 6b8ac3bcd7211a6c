/*
 * Checks the order in which tracks play, first on TrackPlayOrder alone and then through a computer
 * track view that loads into a recording player. In the first group a list of ids goes in with
 * apply, setShuffle turns shuffling on or off, and getPlayOrder gives the result. A shuffled
 * result cannot be foretold, so those tests compare sorted copies or just the part that must stay
 * fixed. The second group adds tracks to a repository, builds a view over it and reads from the
 * player which track was loaded last.
 */
#include "libraryviews/tracks/TrackPlayOrder.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Ids = std::vector<juce::int64>;

Ids sorted(Ids ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Both ends are included: range(1, 40) gives 40 ids, and a last below first gives an empty list.
Ids range(juce::int64 first, juce::int64 last)
{
    Ids ids;
    for (auto id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

TEST(TrackPlayOrder, ShuffledOrderTakesImportedTracksAtTheEndAndReshufflesFromTheCurrentTrack)
{
    TrackPlayOrder order;
    order.apply(range(1, 40), -1);
    order.setShuffle(true);
    const auto before = order.getPlayOrder();
    EXPECT_EQ(sorted(before), range(1, 40));
    // Ten ids stand before this one, hence the split at index 10 in the checks below.
    const auto current = before[10];

    order.apply(range(1, 45), current);
    const auto after = order.getPlayOrder();
    EXPECT_EQ(sorted(after), range(1, 45));
    // The part before the current track stays; the rest, new tracks included, is shuffled again.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 10, after.begin()));
    // From index 10 on there must be the 30 old ids, the current one among them, and 41 to 45.
    // Their order is left open.
    EXPECT_EQ(sorted(Ids(after.begin() + 10, after.end())),
              sorted([&] { Ids rest(before.begin() + 10, before.end()); for (auto id : range(41, 45)) rest.push_back(id); return rest; }()));
}

TEST(TrackPlayOrder, DeletedTracksLeaveTheShuffledOrderWithoutReshuffling)
{
    TrackPlayOrder order;
    order.apply(range(1, 30), -1);
    order.setShuffle(true);
    auto expected = order.getPlayOrder();
    // Ids 3, 6 and so on up to 30 go and 20 remain. erase_if keeps the rest in sequence, so this
    // is the old shuffled order with the gaps closed.
    std::erase_if(expected, [](juce::int64 id) { return id % 3 == 0; });
    Ids kept;
    std::copy_if(order.getRows().begin(), order.getRows().end(), std::back_inserter(kept),
                 [](juce::int64 id) { return id % 3 != 0; });
    order.apply(kept, 4);
    EXPECT_EQ(order.getPlayOrder(), expected);
    order.apply({}, 4);
    EXPECT_TRUE(order.getPlayOrder().empty());
}

TEST(TrackPlayOrder, SameLengthListWithOtherMembersGivesAPlayOrderOfExactlyTheNewMembers)
{
    TrackPlayOrder order;
    order.apply(range(1, 20), -1);
    order.setShuffle(true);
    // Both lists hold 20 ids, so a comparison of lengths alone would miss the change. The current
    // track 5 is not in the new list either.
    order.apply(range(11, 30), 5);
    EXPECT_EQ(sorted(order.getPlayOrder()), range(11, 30));
    EXPECT_EQ(order.getRows(), range(11, 30));
}

TEST(TrackPlayOrder, ShuffleOffFollowsTheList)
{
    TrackPlayOrder order;
    order.apply({5, 3, 9}, -1);
    order.setShuffle(true);
    order.setShuffle(false);
    EXPECT_EQ(order.getPlayOrder(), (Ids{5, 3, 9}));
    order.apply({9, 5}, -1);
    EXPECT_EQ(order.getPlayOrder(), (Ids{9, 5}));
}

class TrackLibraryPlayer : public RepositoryFixture, public TrackViewParts
{
};

TEST_F(TrackLibraryPlayer, NextAndPreviousWrapAroundTheList)
{
    const auto ids = addTracks(4);
    auto view = makeComputerView(*repository);
    view->setSort(TrackColumn::title, false);
    ASSERT_EQ(view->getRows(), ids);

    ASSERT_TRUE(view->playTrack(ids[3], false));
    EXPECT_EQ(player.source, view.get());
    // ids[3] is the last row, so the next track is the first row, and going back from there leads
    // to the last again.
    EXPECT_TRUE(view->playNext());
    EXPECT_EQ(player.loadedTrack, ids[0]);
    EXPECT_TRUE(view->playPrevious());
    EXPECT_EQ(player.loadedTrack, ids[3]);
    EXPECT_TRUE(view->containsCurrentTrack());
}

TEST_F(TrackLibraryPlayer, WithoutACurrentTrackInTheListThePlayerIsEmptied)
{
    const auto ids = addTracks(3);
    auto view = makeComputerView(*repository);
    EXPECT_FALSE(view->playNext());
    EXPECT_EQ(player.loads, (Ids{-1}));

    ASSERT_TRUE(view->playTrack(ids[1], false));
    view->removeTracksFromLists({ids[1]});
    EXPECT_EQ(player.loadedTrack, -1);
    // The removed track stays the current id although no row shows it, so this getter and
    // containsCurrentTrack answer differently.
    EXPECT_EQ(view->getCurrentTrackId(), ids[1]);
    EXPECT_FALSE(view->containsCurrentTrack());
    EXPECT_FALSE(view->playPrevious());
    EXPECT_EQ(player.loads.back(), -1);
}

TEST_F(TrackLibraryPlayer, ATrackThatDoesNotOpenKeepsTheCurrentTrack)
{
    const auto ids = addTracks(3);
    auto view = makeComputerView(*repository);
    ASSERT_TRUE(view->playTrack(ids[0], false));
    player.unopenable.insert(ids[2]);
    EXPECT_FALSE(view->playTrack(ids[2], true));
    EXPECT_EQ(view->getCurrentTrackId(), ids[0]);
}

TEST_F(TrackLibraryPlayer, ShuffledSearchThatSwapsMembersPlaysOnlyListedTracks)
{
    auto ids = addTracks(4);
    for (auto name : {"beta one", "beta two", "beta three", "beta four"})
        ids.push_back(addTrack(makeTrack(name)));
    auto view = makeComputerView(*repository);
    view->setSearchText("Track");
    view->setShuffle(true);
    view->setSearchText("beta");
    const Ids beta(ids.begin() + 4, ids.end());
    EXPECT_EQ(sorted(view->getPlayOrder()), sorted(beta));
    ASSERT_TRUE(view->playTrack(beta[0], false));
    // Four steps through four tracks pass the end of the order once, wherever beta[0] stands in
    // it.
    for (int step = 0; step < 4; ++step)
    {
        ASSERT_TRUE(view->playNext());
        EXPECT_TRUE(std::find(beta.begin(), beta.end(), player.loadedTrack) != beta.end());
    }
}
} // namespace
