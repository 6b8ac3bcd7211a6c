/*
 * Checks the stored form of the loop, ignore and reverse tools. Some tests write narrow XML and
 * inspect element names and values, others edit that XML into older or newer class versions and
 * load it. Typed tests send tools through narrow XML, wide XML and binary archives by pointer, and
 * the last ones cover the stream snapshots the tools write themselves. Element order and class
 * versions matter here because stored data must stay loadable.
 */
#include "mixmodel/archive/ToolArchiveIdentity.h"
#include "tests/mixmodel/support/ClipTools.h"
#include "tests/mixmodel/support/XmlForm.h"
#include "tests/support/ArchiveKinds.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

using boost::serialization::make_nvp;

namespace
{
template <class Tool>
std::string narrowXmlOf(Tool& tool, unsigned flags = 0)
{
    std::stringstream stream;
    {
        // The inner scope ends the writer before the text is taken, since a Boost XML archive
        // writes its closing root tag when it is destroyed.
        auto writer = archiving::openNarrowXmlWriter(stream, flags);
        writer << make_nvp("Tool", tool);
    }
    return stream.str();
}

// A loop with offsets that passes 3 times over 1000 samples from 5000.
void placeSampleLoop(LoopAudioProcess& loop)
{
    placeLoop(loop, 5000, 1000, 3);
    loop.setIterationOffsets(2, 0.0, {10.0f, 20.0f});
}

// The loop's stored form as an older writer left it: its class version replaced and its
// "Offsets" element replaced by `offsets` (nothing removes it).
std::string olderForm(const std::string& xml, int version, const std::string& offsets)
{
    // The pattern uses [\s\S] because a dot does not match line breaks in this regex grammar and
    // the Offsets element can span several lines.
    return std::regex_replace(withClassVersion(xml, "Tool", 2, version), std::regex("<Offsets[\\s\\S]*</Offsets>"),
                              offsets);
}

void loadLoop(const std::string& xml, LoopAudioProcess& loop)
{
    std::stringstream stream(xml);
    auto reader = archiving::openNarrowXmlReader(stream, 0);
    reader >> make_nvp("Tool", loop);
}
} // namespace

TEST(ToolArchiveForm, LoopWritesItsElementsInOrderAndOnlyItsBasesWhenReduced)
{
    LoopAudioProcess loop;
    placeSampleLoop(loop);
    EXPECT_EQ(childNamesOf(narrowXmlOf(loop), "/boost_serialization/Tool"),
              "AudioProcess PositionedEvent Length Iterations ReLoop Mode Parent Offsets");
    // The reduced form leaves out everything the loop adds to its two bases, so length, iterations
    // and offsets are not in it.
    EXPECT_EQ(childNamesOf(narrowXmlOf(loop, archiving::reducedArchive), "/boost_serialization/Tool"),
              "AudioProcess PositionedEvent");
}

TEST(ToolArchiveForm, IgnoreToolStoresWhereItResumes)
{
    IgnoreAudioProcess ignore;
    placeIgnore(ignore, 100, 200, 4321);
    const std::string xml = narrowXmlOf(ignore);
    EXPECT_EQ(childNamesOf(xml, "/boost_serialization/Tool"), "AudioProcess PositionedEvent StartPos");
    EXPECT_EQ(xpathOf(xml, "string(/boost_serialization/Tool/StartPos)"), "4321");
    // The reverse tool adds no element of its own to the two bases, unlike the ignore tool with
    // StartPos.
    ReversalAudioProcess reverse;
    EXPECT_EQ(childNamesOf(narrowXmlOf(reverse), "/boost_serialization/Tool"),
              "AudioProcess PositionedEvent");
}

TEST(ToolArchiveVersions, OlderLoopFormsConvertTheirOffsetsAndNewerOnesThrow)
{
    LoopAudioProcess written;
    placeSampleLoop(written);
    const std::string current = narrowXmlOf(written);

    LoopAudioProcess fromVersion0;
    // Offsets set before the load show that a version 0 form, which brings none, resets them to
    // zero and does not leave the 5/5 in place.
    fromVersion0.setIterationOffsets(1, 0.0, {5.0f, 5.0f});
    loadLoop(olderForm(current, 0, ""), fromVersion0);
    EXPECT_EQ(fromVersion0.getIterationOffsets(1), (LoopAudioProcess::OffsetPair{0.0f, 0.0f}));
    EXPECT_EQ(fromVersion0.getIterationOffsets(2), (LoopAudioProcess::OffsetPair{0.0f, 0.0f}));

    // One pair per pass boundary: pass 1's start shift joins pass 2's end shift.
    const std::string boundaries =
        "<Offsets class_id=\"3\" tracking_level=\"0\" version=\"0\"><count>2</count><item_version>0</item_version>"
        "<item class_id=\"4\" tracking_level=\"0\" version=\"0\"><first>30</first><second>5</second></item>"
        "<item><first>0</first><second>40</second></item></Offsets>";
    LoopAudioProcess fromVersion1;
    loadLoop(olderForm(current, 1, boundaries), fromVersion1);
    // 30 is the first value of the first stored pair and 40 the second value of the second pair.
    // The 5 at the outer edge has no place in a plain loop and is dropped.
    EXPECT_EQ(fromVersion1.getIterationOffsets(1), (LoopAudioProcess::OffsetPair{30.0f, 40.0f}));
    EXPECT_EQ(fromVersion1.getIterationOffsets(2), (LoopAudioProcess::OffsetPair{0.0f, 0.0f}));

    // A re-loop keeps the first end shift as an entry of its own.
    LoopAudioProcess reLoopFromVersion1;
    // The stored flag alone selects this conversion: the written loop was never given a parent.
    // The 5 now becomes the entry {0, 5} for pass 1, which pushes {30, 40} to pass 2.
    loadLoop(std::regex_replace(olderForm(current, 1, boundaries), std::regex("<ReLoop>0"), "<ReLoop>1"),
             reLoopFromVersion1);
    EXPECT_EQ(reLoopFromVersion1.getIterationOffsets(1), (LoopAudioProcess::OffsetPair{0.0f, 5.0f}));
    EXPECT_EQ(reLoopFromVersion1.getIterationOffsets(2), (LoopAudioProcess::OffsetPair{30.0f, 40.0f}));

    LoopAudioProcess fromVersion3;
    // A class version above the known ones must stop the load with an exception instead of being
    // read as if it were current.
    EXPECT_THROW(loadLoop(olderForm(current, 3, ""), fromVersion3), boost::archive::archive_exception);
}

// Fixture run once per archive kind; Kind supplies the stream type and the functions that open a
// writer and a reader on it.
template <class Kind>
class ToolRoundTripTest : public ::testing::Test
{
protected:
    // Writes the objects through pointers, in order, and reads them back the same way.
    template <class... Tools>
    void roundTrip(Tools*... originals, Tools*&... copies)
    {
        typename Kind::Stream stream;
        {
            // Scoped so that the archive is complete before the reader opens the same stream.
            auto writer = Kind::openWriter(stream, 0);
            (writer << ... << make_nvp("Tool", originals));
        }
        auto reader = Kind::openReader(stream, 0);
        (reader >> ... >> make_nvp("Tool", copies));
    }
};
using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(ToolRoundTripTest, ArchiveKinds);

TYPED_TEST(ToolRoundTripTest, EveryToolComesBackEqual)
{
    LoopAudioProcess loop;
    placeSampleLoop(loop);
    loop.setMode(false);
    IgnoreAudioProcess ignore;
    placeIgnore(ignore, 100, 900, 777);
    ReversalAudioProcess reverse;
    placeSpan(reverse, 40, 80);

    LoopAudioProcess* loopCopy = nullptr;
    IgnoreAudioProcess* ignoreCopy = nullptr;
    ReversalAudioProcess* reverseCopy = nullptr;
    // The tool types are spelled out because a parameter pack that is not last cannot be deduced
    // from the arguments.
    this->template roundTrip<LoopAudioProcess, IgnoreAudioProcess, ReversalAudioProcess>(
        &loop, &ignore, &reverse, loopCopy, ignoreCopy, reverseCopy);
    // Loading through a pointer creates the object on the heap and leaves it to the caller, hence
    // the owners here.
    const std::unique_ptr<LoopAudioProcess> ownedLoop(loopCopy);
    const std::unique_ptr<IgnoreAudioProcess> ownedIgnore(ignoreCopy);
    const std::unique_ptr<ReversalAudioProcess> ownedReverse(reverseCopy);

    EXPECT_TRUE(ownedLoop->isEqual(loop));
    EXPECT_EQ(ownedLoop->getIterations(), 3);
    EXPECT_FALSE(ownedLoop->getMode());
    EXPECT_DOUBLE_EQ(ownedLoop->getLoopLength(true), loop.getLoopLength(true));
    EXPECT_EQ(ownedLoop->getIterationOffsets(2), loop.getIterationOffsets(2));
    EXPECT_STREQ(ownedLoop->getName(), "LOOP");
    EXPECT_TRUE(ownedIgnore->isEqual(ignore));
    EXPECT_EQ(ownedIgnore->StartPos, 777);
    EXPECT_TRUE(ownedReverse->isEqual(reverse));
}

TYPED_TEST(ToolRoundTripTest, ReLoopKeepsItsDepthThroughASaveAndLoad)
{
    LoopAudioProcess parent, child;
    placeReLoop(parent, child, 2);
    // The loop length depends on the depth: 1000 here at depth 2, against 2000 at depth 1 in the
    // snapshot test below. A depth lost in the archive would therefore show up in the length as
    // well.
    ASSERT_DOUBLE_EQ(child.getLoopLength(false), 1000.0);

    LoopAudioProcess* parentCopy = nullptr;
    LoopAudioProcess* childCopy = nullptr;
    // Parent and child share one archive, so Boost's object tracking turns the child's pointer and
    // parentCopy into the same object.
    this->template roundTrip<LoopAudioProcess, LoopAudioProcess>(&parent, &child, parentCopy, childCopy);
    // Both copies are owned before the assertion below, which leaves the test early if it fails.
    const std::unique_ptr<LoopAudioProcess> ownedParent(parentCopy);
    const std::unique_ptr<LoopAudioProcess> ownedChild(childCopy);
    ASSERT_EQ(ownedChild->getParentLoop(), ownedParent.get());
    EXPECT_EQ(ownedChild->getReLoopDepth(), 2);
    EXPECT_DOUBLE_EQ(ownedChild->getLoopLength(false), 1000.0);
}

TEST(ToolSnapshot, ReLoopSnapshotKeepsTheParentCopyItBrings)
{
    LoopAudioProcess parent, child;
    placeReLoop(parent, child, 1);
    std::stringstream snapshot;
    child.writeToStream(snapshot, 0);

    LoopAudioProcess restored;
    ASSERT_TRUE(restored.readFromStream(snapshot, 0));
    // Only the child was written and this test has set no parent on the restored loop, so the
    // parent found here came out of the snapshot.
    ASSERT_NE(restored.getParentLoop(), nullptr);
    EXPECT_DOUBLE_EQ(restored.getLoopLength(false), 2000.0);
    restored.setParent(&parent);
    // Passing in the original parent afterwards must not alter the computed length.
    EXPECT_DOUBLE_EQ(restored.getLoopLength(false), 2000.0);
}

TEST(ToolSnapshot, IgnoreToolHasNoSnapshotAndReverseToolRestoresItsSpan)
{
    IgnoreAudioProcess ignore;
    std::stringstream empty;
    ignore.writeToStream(empty, 0);
    // For this tool, writing leaves the stream untouched and reading reports false, so a caller
    // must not count on getting its state back this way.
    EXPECT_TRUE(empty.str().empty());
    EXPECT_FALSE(ignore.readFromStream(empty, 0));

    ReversalAudioProcess reverse, restored;
    placeSpan(reverse, 300, 600);
    std::stringstream snapshot;
    reverse.writeToStream(snapshot, 0);
    ASSERT_TRUE(restored.readFromStream(snapshot, 0));
    EXPECT_TRUE(restored.isEqual(reverse));
}
