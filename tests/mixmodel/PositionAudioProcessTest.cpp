/*
 * Drives a transport one engine block at a time and checks which pieces of the timeline it asks
 * the process below it to render. The fixture puts a PieceRecorder under a CountingTransport;
 * renderBlock sends one block through and returns the pieces recorded during it. Tests seek, set
 * loops or change the mode between blocks, then compare positions, lengths and flags with sample
 * arithmetic based on 64-sample blocks. The engine's rate and block size are global and are set
 * before the transport is built and prepared.
 */
#include "mixmodel/transport/PositionAudioProcess.h"

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/TypeCode.h"
#include "foundation/allocation/AllocationHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::AudioProcessBuffer;
using vexolin::audioengine::BlockContext;
using vexolin::audioengine::EventBuffer;

namespace
{
constexpr int blockSize = 64;

// What a clip below the transport was asked to render.
struct PieceRecord
{
    double position;
    double rate;
    int length;
    bool silent;
    bool discontinuity;
    bool forced;
    bool search;
};

// A clip stand-in: records each piece and renders a constant level into it.
class PieceRecorder : public AudioProcess
{
public:
    // Reserved in advance so that recording a piece does not allocate, which would otherwise be
    // counted in the test that expects no allocations.
    PieceRecorder() : AudioProcess("Recorder") { pieces.reserve(100000); }

    bool prepare(int, bool) override { return true; }
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer*) override
    {
        pieces.push_back({in.position, in.rate, in.validLength, in.silent, in.discontinuity, in.forced, in.search});
        for (int c = 0; c < out.numChannels; ++c)
            for (int i = 0; i < out.validLength; ++i)
                out.channels[c][i] = 0.5f;
        // The block enters marked as silent, so clearing the mark is what lets a test see that the
        // clip's output arrived.
        out.silent = false;
    }
    std::uint32_t getTypeCode() const override { return vexolin::audioengine::typeCode("test"); }

    std::vector<PieceRecord> pieces;
};

class CountingTransport : public PositionAudioProcess
{
public:
    CountingTransport() : PositionAudioProcess("MixStream", true) {}
    int modeChanges = 0;

protected:
    void playModeChanged(PlayMode) override { ++modeChanges; }
};

class PositionAudioProcessTest : public ::testing::Test
{
protected:
    PositionAudioProcessTest()
    {
        vexolin::audioengine::setEngineSampleRate(44100.0);
        vexolin::audioengine::setEngineBlockSize(blockSize);
        transport = std::make_unique<CountingTransport>();
        recorder = new PieceRecorder;
        // The transport gets the recorder; the raw pointer kept in the fixture serves only to read
        // the pieces.
        transport->addProcess(recorder);
        transport->prepare(blockSize, true);
        // An end so far away that positions are not clamped unless a test sets a range of its own.
        transport->setPlayRange(0.0, 1e100);
        // Off, so that playback runs at its exact speed from the first block and positions can be
        // compared for equality.
        transport->setVinylMode(false);
    }

    void process()
    {
        block.validLength = blockSize;
        // Set again for each block, since the clip clears the mark in the shared buffer during the
        // previous one.
        block.silent = true;
        // The same buffer is input and output, so the transport works in place.
        transport->process(block, block, nullptr, nullptr);
    }

    // One engine block; returns the pieces the clip was asked for in it.
    std::vector<PieceRecord> renderBlock()
    {
        // A count rather than an iterator, because recording may grow the vector and invalidate
        // iterators.
        const auto first = recorder->pieces.size();
        process();
        return {recorder->pieces.begin() + static_cast<long>(first), recorder->pieces.end()};
    }

    void playFrom(double position)
    {
        transport->seek(position, true, false);
        transport->setPlayMode(PositionAudioProcess::Play);
    }

    void setLoop(int start, int end)
    {
        // The 200 is the shortest loop length allowed, in samples; the loops used here are longer,
        // so both edges stay as given.
        transport->setLoopStart(start, 200);
        transport->setLoopEnd(end, 200);
        transport->setLoopEnabled(true);
    }

    std::unique_ptr<CountingTransport> transport;
    PieceRecorder* recorder;
    AudioProcessBuffer block{2, blockSize};
};
} // namespace

TEST_F(PositionAudioProcessTest, PlayAtSpeedOneRendersOneWholePieceAndEndsOneBlockOn)
{
    playFrom(1000);
    const auto pieces = renderBlock();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].position, 1000.0);
    EXPECT_EQ(pieces[0].rate, 1.0);
    EXPECT_EQ(pieces[0].length, blockSize);
    EXPECT_EQ(transport->getPosition(), 1064.0);
    EXPECT_FALSE(block.silent) << "the clip's samples reach the output block";
}

TEST_F(PositionAudioProcessTest, SeekIsReadBackAtOnceAndTheNextBlockStartsThereWithADiscontinuity)
{
    playFrom(1000);
    // The start of playback may bring a discontinuity of its own, so it is left behind before the
    // seek under test.
    renderBlock();
    renderBlock();
    transport->seek(5000, true, false);
    // Read before any block has run: the new position is reported at once, though the clip hears
    // of it in the next block.
    EXPECT_EQ(transport->getPosition(), 5000.0);
    const auto pieces = renderBlock();
    EXPECT_EQ(pieces[0].position, 5000.0);
    EXPECT_TRUE(pieces[0].discontinuity);
    EXPECT_FALSE(renderBlock()[0].discontinuity);
}

TEST_F(PositionAudioProcessTest, ScrubbingSeeksMarkNoJumpUnlessForcedAndForcedReachesOnePiece)
{
    playFrom(1000);
    renderBlock();
    transport->setScrubbing(true);
    renderBlock();
    transport->seek(1200, true, false);
    for (const auto& piece : renderBlock())
        EXPECT_FALSE(piece.discontinuity || piece.forced);

    // The last argument forces the seek. Even while scrubbing, it marks the next piece as a jump,
    // and the forced mark is gone again in the block after.
    transport->seek(3000, false, true);
    const auto forced = renderBlock();
    EXPECT_TRUE(forced[0].discontinuity);
    EXPECT_TRUE(forced[0].forced);
    EXPECT_FALSE(renderBlock()[0].forced);
}

TEST_F(PositionAudioProcessTest, StrictLoopCutsThePieceAtTheLoopEndAndWrapsWithADiscontinuity)
{
    setLoop(1000, 2000);
    playFrom(1990);
    const auto pieces = renderBlock();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].position, 1990.0);
    // The end sample still belongs to the loop: 1990 to 2000 are 11 samples, and the other 64 - 11
    // = 53 come from the loop start.
    EXPECT_EQ(pieces[0].length, 11);
    EXPECT_EQ(pieces[1].position, 1000.0);
    EXPECT_EQ(pieces[1].length, 53);
    EXPECT_TRUE(pieces[1].discontinuity);
}

TEST_F(PositionAudioProcessTest, StrictLoopDoesNotWrapAPositionBeyondItsEnd)
{
    setLoop(1000, 2000);
    playFrom(2100);
    const auto pieces = renderBlock();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].position, 2100.0);
    // The wrap happens on reaching the end from inside, so a position already past it plays on:
    // 2100 + 64 = 2164.
    EXPECT_EQ(transport->getPosition(), 2164.0);
}

TEST_F(PositionAudioProcessTest, LoopEdgesKeepTheMinimumLengthAndThePlayRangeResetsEverything)
{
    transport->setLoopStart(-500, 200);
    EXPECT_EQ(transport->getLoopStart(), -200);
    transport->setPlayRange(0.0, 1e100);
    transport->setLoopEnd(100, 200);
    // An end at 100 leaves too little room after the old start, so the start moves to 100 - 200 =
    // -100. Loop edges may lie before the play range, which begins at 0.
    EXPECT_EQ(transport->getLoopStart(), -100);
    EXPECT_EQ(transport->getLoopEnd(), 100);

    playFrom(7000);
    renderBlock();
    transport->setPlayRange(0.0, 1e100);
    EXPECT_EQ(transport->getPosition(), 0.0);
    EXPECT_EQ(transport->getLoopStart(), 0);
    EXPECT_EQ(transport->getLoopEnd(), 200);
}

TEST_F(PositionAudioProcessTest, SettingTheSameModeTwiceCallsTheHookOnce)
{
    transport->setPlayMode(PositionAudioProcess::Play);
    transport->setPlayMode(PositionAudioProcess::Play);
    EXPECT_EQ(transport->modeChanges, 1);
    transport->setPlayMode(PositionAudioProcess::Stop);
    EXPECT_EQ(transport->modeChanges, 2);
}

TEST_F(PositionAudioProcessTest, TargetClampedAtTheRangeEndStopsSilentlyAndTheNextMovementJumps)
{
    transport->setPlayRange(0.0, 2000.0);
    playFrom(1990);
    renderBlock();
    // 1990 + 64 would be 2054, which is held at the range end.
    EXPECT_EQ(transport->getPosition(), 2000.0);
    const auto stopped = renderBlock();
    EXPECT_EQ(stopped[0].rate, 0.0);
    EXPECT_TRUE(stopped[0].silent);
    // The mark for a jump is tied to movement: it is absent while the position stands and appears
    // on the first piece that moves again.
    EXPECT_FALSE(renderBlock()[0].discontinuity) << "standing still is no new discontinuity";

    transport->seek(1000, false, false);
    const auto moving = renderBlock();
    EXPECT_NE(moving[0].rate, 0.0);
    EXPECT_TRUE(moving[0].discontinuity);
}

TEST_F(PositionAudioProcessTest, SearchForwardPlaysSnippetsThatStartOnDecodeBlockBoundaries)
{
    transport->setPlayMode(PositionAudioProcess::SearchForward);
    std::vector<PieceRecord> pieces;
    for (int b = 0; b < 2000; ++b)
        for (const auto& piece : renderBlock())
            pieces.push_back(piece);

    std::vector<std::pair<double, int>> snippets; // start, length
    for (const auto& piece : pieces)
    {
        EXPECT_TRUE(piece.search);
        // A jump opens a new snippet, and pieces without one lengthen the current snippet, since a
        // snippet spans many blocks.
        if (piece.discontinuity || snippets.empty())
            snippets.emplace_back(piece.position, 0);
        snippets.back().second += piece.length;
    }
    ASSERT_GT(snippets.size(), 5u);
    // The first snippet has no predecessor and the last may be cut off by the end of the run, so
    // neither is checked. Writing k + 1 < size avoids subtracting from an unsigned size.
    for (std::size_t k = 1; k + 1 < snippets.size(); ++k)
    {
        EXPECT_EQ(snippets[k].second, 6615) << "snippet " << k;
        const double previousEnd = snippets[k - 1].first + snippets[k - 1].second;
        // Clearing the low 13 bits rounds down to a multiple of 8192. A snippet from 32768 ends at
        // 39383; adding 33075 gives 72458, which rounds down to 65536 as the next start.
        const auto expectedStart = static_cast<std::int64_t>(previousEnd + 33075) & ~std::int64_t{8191};
        EXPECT_EQ(snippets[k].first, static_cast<double>(expectedStart)) << "snippet " << k;
    }
}

TEST_F(PositionAudioProcessTest, VinylStopRunsTheSpeedDownUntilThePositionHalts)
{
    transport->setVinylMode(true);
    playFrom(0);
    // Gives the speed time to build up, so that the stop begins from a running position.
    for (int b = 0; b < 500; ++b)
        renderBlock();
    transport->setPlayMode(PositionAudioProcess::Stop);

    double last = transport->getPosition();
    double lastStep = blockSize;
    int movingBlocks = 0;
    for (int b = 0; b < 20000; ++b)
    {
        renderBlock();
        const double step = transport->getPosition() - last;
        last = transport->getPosition();
        ASSERT_GE(step, 0.0);
        // No block may advance further than the one before; the small margin absorbs rounding in
        // the subtraction of positions.
        ASSERT_LE(step, lastStep + 1e-9) << "the run-down only slows";
        lastStep = step;
        if (step > 0.0)
            ++movingBlocks;
    }
    EXPECT_GT(movingBlocks, 20) << "the position keeps moving after the stop";
    // Exactly zero, not merely small: the position must come to rest rather than creep on.
    EXPECT_EQ(lastStep, 0.0) << "and halts once the smoothed speed is negligible";
}

TEST_F(PositionAudioProcessTest, PlayingWithLoopWrapsAndSeeksAllocatesNothing)
{
    setLoop(1000, 3000);
    playFrom(1000);
    renderBlock();
    const auto before = allocation::allocationsOnThisThread();
    for (int b = 0; b < 1000; ++b)
    {
        if (b == 500)
            transport->seek(2500, true, false);
        // Calls process directly, because the vector returned by renderBlock would itself
        // allocate. At 64000 samples in total over a loop of about 2000, the run wraps many times
        // besides the seek.
        process();
    }
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
}
