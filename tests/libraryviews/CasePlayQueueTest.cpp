// The play order of a case: wrapping, shuffles that survive edits, and the queued case's life.
#include "libraryviews/cases/CasePlayQueue.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Entries = std::vector<CaseTrackEntry>;

// Entries of tracks 1..count, each on casetracks row 100 + its track.
Entries caseOf(int count)
{
    Entries entries;
    // caseOf(2) gives {1, 101} and {2, 102}, so a test can name any entry without looking it up.
    for (int track = 1; track <= count; ++track)
        entries.push_back({track, 100 + track});
    return entries;
}

CasePlayQueue::RandomSource seeded(unsigned seed)
{
    // The generator is stored inside the lambda, which must be mutable to advance it. Each call of
    // seeded() therefore starts its own sequence, and the mask keeps the numbers between 0 and
    // 32767.
    return [generator = std::minstd_rand(seed)]() mutable { return int(generator() & 0x7fff); };
}

// A queue of caseId 7 holding the case of count entries, with the current entry set.
CasePlayQueue queued(int count, bool shuffle, const CaseTrackEntry& current)
{
    CasePlayQueue queue(seeded(42));
    queue.setShuffle(shuffle);
    // With true as the third argument the list is taken although case 7 is only set as the queued
    // one on the next line. Shuffle is set before, so the first order is already a shuffled one.
    queue.rebuild(caseOf(count), 7, true);
    queue.setQueuedCaseId(7);
    queue.setCurrentEntry(current);
    return queue;
}

bool isPermutationOf(const Entries& order, const Entries& list)
{
    return std::is_permutation(order.begin(), order.end(), list.begin(), list.end());
}

TEST(CasePlayQueue, NextOnTheLastEntryIsTheFirstAndPreviousOnTheFirstIsTheLast)
{
    auto queue = queued(4, false, {4, 104});
    EXPECT_EQ(queue.following(1), (CaseTrackEntry{1, 101}));
    queue.setCurrentEntry({1, 101});
    EXPECT_EQ(queue.following(-1), (CaseTrackEntry{4, 104}));
    queue.setCurrentEntry({9, 109});
    EXPECT_FALSE(queue.containsCurrent());
    // An entry that is not in the queue has no neighbour, and the answer is a default entry.
    EXPECT_EQ(queue.following(1), CaseTrackEntry{});
}

TEST(CasePlayQueue, AddedEntriesAreAppendedAndOnlyTheOrderFromTheCurrentEntryOnIsShuffledAgain)
{
    auto queue = queued(8, true, {});
    const auto before = queue.getPlayOrder();
    ASSERT_TRUE(isPermutationOf(before, caseOf(8)));
    ASSERT_NE(before, caseOf(8)); // the seed shuffles
    // Index 3 leaves three entries before the current one, and just these three are compared in
    // place below.
    const auto current = before[3];
    queue.setCurrentEntry(current);

    auto grown = caseOf(8);
    grown.push_back({20, 200});
    // Track 3 now stands in the case as {3, 103} and {3, 201}, told apart by the row id alone.
    grown.push_back({3, 201}); // the same track a second time
    EXPECT_FALSE(queue.rebuild(grown, 7, false));

    const auto& after = queue.getPlayOrder();
    ASSERT_EQ(after.size(), 10u);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 3, after.begin())) << "earlier entries keep their order";
    EXPECT_TRUE(isPermutationOf(after, grown));
}

TEST(CasePlayQueue, ARemovedEntryLeavesTheShuffledOrderOtherwiseUnchanged)
{
    auto queue = queued(6, true, {});
    auto expected = queue.getPlayOrder();
    const CaseTrackEntry removed{4, 104};
    // Taking the entry out of the shuffled order itself makes the comparison exact: a new shuffle
    // of the other five would fail it.
    std::erase(expected, removed);
    auto shrunk = caseOf(6);
    std::erase(shrunk, removed);
    EXPECT_FALSE(queue.rebuild(shrunk, 7, false));
    EXPECT_EQ(queue.getPlayOrder(), expected);
}

TEST(CasePlayQueue, RemovingTheCurrentEntryAsksToEmptyThePlayer)
{
    auto queue = queued(3, false, {2, 102});
    // True reports that the current entry {2, 102} is missing from the new list.
    EXPECT_TRUE(queue.rebuild({{1, 101}, {3, 103}}, 7, false));
    EXPECT_FALSE(queue.rebuild({{1, 101}}, 8, false)) << "another case leaves the queue alone";
    // The size is still 2, not 1, so the list given for case 8 was not taken over.
    EXPECT_EQ(queue.getListOrder().size(), 2u);
}

TEST(CasePlayQueue, ShuffleOffRestoresTheTableOrderAndClearingEmptiesBothOrders)
{
    auto queue = queued(5, true, {});
    queue.setShuffle(false);
    EXPECT_EQ(queue.getPlayOrder(), caseOf(5));
    queue.clear();
    EXPECT_TRUE(queue.getPlayOrder().empty());
    EXPECT_TRUE(queue.getListOrder().empty());
    EXPECT_EQ(queue.getQueuedCaseId(), -1);
}

TEST(CasePlayQueue, RemappedOidsFollowTheEntriesEverywhere)
{
    auto queue = queued(3, false, {3, 103});
    // Row 102 is not in the map and keeps its number.
    queue.remapEntries({{103, 300}, {101, 301}});
    EXPECT_EQ(queue.getCurrentEntry(), (CaseTrackEntry{3, 300}));
    EXPECT_EQ(queue.getPlayOrder(), (Entries{{1, 301}, {2, 102}, {3, 300}}));
    EXPECT_EQ(queue.getListOrder(), queue.getPlayOrder());
}

TEST(CasePlayQueue, TheSameSeedGivesTheSameShuffle)
{
    EXPECT_EQ(queued(30, true, {}).getPlayOrder(), queued(30, true, {}).getPlayOrder());
}
} // namespace
