// The sequencer's render of a mix onto the two mixer decks, on clips of sox-made files.
#include "tests/mixeditor/support/SequencerClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Renders small mixes and compares samples, then looks at what a call without a document leaves
// behind. The lanes keep the state of the last block rendered with a document, so the silent case
// first renders one, copies its samples and clears the document afterwards.
class SequencerRender : public SequencerClips
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F(SequencerRender, ClipsOnDecksZeroAndOneAreSummedAndADeckTwoClipIsNotHeard)
{
    const juce::String low = soxFile("low.wav", 44100, {"1", "sine", "440", "vol", "0.4"});
    const juce::String middle = soxFile("middle.wav", 48000, {"1", "sine", "660", "vol", "0.3"});
    const juce::String high = soxFile("high.wav", 44100, {"1", "sine", "880", "vol", "0.5"});
    constexpr int blocks = 300;

    // Equal block counts make index i the same moment in all four renders.
    const auto all = render(mixOf({{low, 0}, {middle, 1}, {high, 2}}), blocks);
    const auto deckZero = render(mixOf({{low, 0}}), blocks);
    const auto deckOne = render(mixOf({{middle, 1}}), blocks);
    const auto deckTwo = render(mixOf({{high, 2}}), blocks);

    double largestDifference = 0.0;
    for (std::size_t i = 0; i < all.size(); ++i)
        largestDifference = std::max(largestDifference, double(std::abs(all[i] - (deckZero[i] + deckOne[i]))));
    // The tolerance leaves room for float rounding in the sum.
    EXPECT_LT(largestDifference, 1e-6);
    // Without these two peaks the sum check would also pass on silence; the 0.4 tone must exceed
    // 0.3 and the 0.3 tone 0.2.
    EXPECT_GT(*std::max_element(deckZero.begin(), deckZero.end()), 0.3f);
    EXPECT_GT(*std::max_element(deckOne.begin(), deckOne.end()), 0.2f);
    EXPECT_TRUE(std::all_of(deckTwo.begin(), deckTwo.end(), [](float sample) { return sample == 0.0f; }));
}

TEST_F(SequencerRender, WithoutADocumentTheOutputIsSilentAndTheLanesAreUntouched)
{
    StreamSequencer sequencer(manager, "Mixer/MixStream");
    sequencer.setDocument(mixOf({{soxFile("tone.wav", 44100, {"1", "sine", "440"}), 0}}));
    renderBlock(sequencer, 6400.0);
    const auto& lane = sequencer.getDecks().getLane(0);
    ASSERT_FALSE(lane.silent);
    // A copy, since the lane is held by reference and would show its own changes.
    const std::vector<float> samples(lane.channels[0], lane.channels[0] + blockSize);

    sequencer.clearDocument();
    block.clear();
    // A stray sample, a short length and position 100 mark the block, so a lane wrongly written
    // from it would no longer read 6400.
    block.channels[0][5] = 0.25f;
    block.validLength = 32;
    block.position = 100.0;
    sequencer.process(block, block, &context, &events);

    EXPECT_TRUE(block.silent);
    for (int deck = 0; deck < 2; ++deck)
    {
        const auto& untouched = sequencer.getDecks().getLane(deck);
        EXPECT_EQ(untouched.validLength, blockSize) << deck;
        EXPECT_EQ(untouched.position, 6400.0) << deck;
    }
    EXPECT_FALSE(lane.silent);
    EXPECT_EQ(std::vector<float>(lane.channels[0], lane.channels[0] + blockSize), samples);
}
