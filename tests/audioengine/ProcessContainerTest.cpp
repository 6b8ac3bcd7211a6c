/*
 * Tests how a container keeps its children: the order in which they land, the parent pointer they
 * get, who deletes them, and how a chain renders, prepares and asks for input through them. The
 * ordering tests read the list back as names, because the names decide the order. Children are
 * made with new since the chain deletes what it still holds when it is destroyed; a child on the
 * stack has to leave the list before that.
 */
#include "audioengine/graph/StreamedAudioProcess.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::ConstantProcess;
using vexolin::audioengine::testing::fillBlock;

namespace
{
// Counts the index up until getProcess returns false, so the index one past the last child ends
// the walk and an empty container gives an empty vector.
std::vector<std::string> childNames(AudioProcessContainer& container)
{
    std::vector<std::string> names;
    AudioProcess* child = nullptr;
    for (int i = 0; container.getProcess(i, &child); ++i)
        names.emplace_back(child->getName());
    return names;
}

using Names = std::vector<std::string>;
} // namespace

TEST(ProcessContainer, ChildrenSortByRankOfTheirNamesWithUnknownNamesFirst)
{
    StreamedAudioProcess chain("chain");
    // Wah is added last yet must come out first, and Delay is added first yet must come out last,
    // so adding order alone cannot pass.
    for (const char* name : {"Delay", "Crush", "Echo", "Wah"})
        chain.addProcess(new ConstantProcess(name));
    EXPECT_EQ(childNames(chain), (Names{"Wah", "Crush", "Echo", "Delay"}));
}

TEST(ProcessContainer, EqualRanksKeepTheirOrderAndInsertGoesFirstAmongThem)
{
    StreamedAudioProcess chain("chain");
    // The list goes from Echo to A, Echo, then A, B, Echo; the insert puts C ahead of its equals A
    // and B.
    chain.addProcess(new ConstantProcess("Echo"));
    chain.addProcess(new ConstantProcess("A"));
    chain.addProcess(new ConstantProcess("B"));
    chain.insertProcess(new ConstantProcess("C"));
    EXPECT_EQ(childNames(chain), (Names{"C", "A", "B", "Echo"}));
}

TEST(ProcessContainer, AddingAChildTwiceIsIgnored)
{
    StreamedAudioProcess chain("chain");
    auto* echo = new ConstantProcess("Echo");
    chain.addProcess(echo);
    // A second entry for the same pointer would make the chain delete the object twice.
    chain.insertProcess(echo);
    chain.addProcess(echo);
    EXPECT_EQ(childNames(chain), (Names{"Echo"}));
}

TEST(ProcessContainer, InsertBeforeAChildDoesNotResort)
{
    StreamedAudioProcess chain("chain");
    auto* crush = new ConstantProcess("Crush");
    chain.addProcess(crush);
    chain.addProcess(new ConstantProcess("Delay"));
    // Reverb stays directly before Crush here, a place that sorting would not give it, as the next
    // expectation shows.
    chain.insertProcessBefore(new ConstantProcess("Reverb"), crush);
    EXPECT_EQ(childNames(chain), (Names{"Reverb", "Crush", "Delay"}));

    ConstantProcess stranger("Stranger");
    // The stranger is not a child, so there is no place before it and Loop is appended instead;
    // the sort moves Reverb from the front to behind Delay.
    chain.insertProcessBefore(new ConstantProcess("Loop"), &stranger);
    EXPECT_EQ(childNames(chain), (Names{"Loop", "Crush", "Delay", "Reverb"}))
        << "appending re-sorts the whole list";
}

TEST(ProcessContainer, AttachSetsParentAndDetachClearsIt)
{
    StreamedAudioProcess chain("chain");
    ConstantProcess child("Echo");
    chain.addProcess(&child);
    EXPECT_EQ(child.getParent(), &chain);
    // With false the object is left to the caller, which a child on the stack needs. The second
    // removal finds no such child and returns false.
    EXPECT_TRUE(chain.removeProcess(&child, false));
    EXPECT_EQ(child.getParent(), nullptr);
    EXPECT_FALSE(chain.removeProcess(&child, false));
}

TEST(ProcessContainer, GetProcessRejectsNullOutAndIndexOutOfRange)
{
    StreamedAudioProcess chain("chain");
    chain.addProcess(new ConstantProcess("Echo"));
    AudioProcess* out = nullptr;
    // Index 0 is valid here, so only the null pointer can cause the refusal.
    EXPECT_FALSE(chain.getProcess(0, nullptr));
    EXPECT_FALSE(chain.getProcess(-1, &out));
    EXPECT_FALSE(chain.getProcess(1, &out));
    EXPECT_EQ(out, nullptr);
}

TEST(ProcessContainer, ClearDeletesInOrderOnlyWhenAsked)
{
    std::vector<std::string> deleted;
    auto track = [&](const std::string& name) { deleted.push_back(name); };
    ConstantProcess kept("Kept");
    kept.onDeleted = track;
    {
        StreamedAudioProcess chain("chain");
        chain.addProcess(&kept);
        chain.clearProcesses(false);
        // The pointer still names the chain, so after forgetting children this way getParent must
        // not be followed once the chain is gone.
        EXPECT_EQ(kept.getParent(), &chain) << "forgotten children are not notified";

        for (const char* name : {"Crush", "Echo"})
        {
            auto* child = new ConstantProcess(name);
            child->onDeleted = track;
            chain.addProcess(child);
        }
        chain.clearProcesses(true);
        EXPECT_EQ(deleted, (Names{"Crush", "Echo"}));
        EXPECT_TRUE(childNames(chain).empty());
    }
    // Still two after the chain's own destruction: its list was already empty, and the forgotten
    // child was not deleted with it.
    EXPECT_EQ(deleted.size(), 2u);
    kept.onDeleted = nullptr;
}

TEST(ProcessContainer, DestroyingAContainerDeletesItsChildren)
{
    std::vector<std::string> deleted;
    {
        StreamedAudioProcess chain("chain");
        for (const char* name : {"Echo", "Delay"})
        {
            auto* child = new ConstantProcess(name);
            // The vector is declared outside the inner scope because the callbacks run while the
            // chain is being destroyed.
            child->onDeleted = [&](const std::string& n) { deleted.push_back(n); };
            chain.addProcess(child);
        }
    }
    EXPECT_EQ(deleted, (Names{"Echo", "Delay"}));
}

TEST(StreamedAudioProcess, EmptyChainCopiesInputToOutput)
{
    StreamedAudioProcess chain("chain");
    AudioProcessBuffer in(2, 64);
    AudioProcessBuffer out(2, 64);
    fillBlock(in, 0.25f, 64);
    in.position = 99.0;
    chain.process(in, out, nullptr, nullptr);
    EXPECT_FALSE(out.silent);
    // The last sample of the second channel shows that the copy covers both channels and the full
    // length.
    EXPECT_EQ(out.channels[1][63], 0.25f);
    EXPECT_EQ(out.position, 99.0);
}

TEST(StreamedAudioProcess, ChildrenRunInSeriesInPlace)
{
    StreamedAudioProcess chain("chain");
    auto* first = new ConstantProcess("A", 0.5f);
    auto* second = new ConstantProcess("B", 0.75f);
    chain.addProcess(first);
    chain.addProcess(second);
    AudioProcessBuffer in(2, 64);
    AudioProcessBuffer out(2, 64);
    fillBlock(in, 0.0f, 64);
    chain.process(in, out, nullptr, nullptr);
    EXPECT_EQ(first->processCalls, 1);
    EXPECT_EQ(second->processCalls, 1);
    // Each child overwrites the block with its own level, so 0.75 rather than 0.5 shows that the
    // second ran last.
    EXPECT_EQ(out.channels[0][0], 0.75f);
}

TEST(StreamedAudioProcess, PrepareReachesEveryChildAndReportsAnyFailure)
{
    StreamedAudioProcess chain("chain");
    EXPECT_TRUE(chain.prepare(64, true));
    // The failing child comes first, so a later success must not hide its result.
    auto* failing = new ConstantProcess("A");
    failing->prepareResult = false;
    auto* later = new ConstantProcess("B");
    later->summedValue = 3;
    chain.addProcess(failing);
    chain.addProcess(later);
    EXPECT_FALSE(chain.prepare(64, true));
    EXPECT_EQ(chain.getSummedValue(), 3);
}

TEST(StreamedAudioProcess, NeedsInputAsksTheFirstChild)
{
    StreamedAudioProcess chain("chain");
    EXPECT_TRUE(chain.needsInput());
    auto* clip = new ConstantProcess("A");
    clip->wantsInput = false;
    chain.addProcess(clip);
    chain.addProcess(new ConstantProcess("B"));
    // The second child does want input, but the first one feeds it, so only the first one's answer
    // counts.
    EXPECT_FALSE(chain.needsInput());
}
