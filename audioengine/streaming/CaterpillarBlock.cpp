/*
 * Derives the block size from its shift, 1 << 13 = 8192, and zeroes the samples of each new block.
 */
#include "audioengine/streaming/CaterpillarBlock.h"

namespace vexolin::audioengine
{
namespace
{
constexpr int blockShift = 13;
}

int getCaterpillarBlockSize()
{
    return 1 << blockShift;
}

int getCaterpillarBlockShift()
{
    return blockShift;
}

CaterpillarBlock::CaterpillarBlock() : juce::AudioSampleBuffer(2, getCaterpillarBlockSize())
{
    clear();
}
} // namespace vexolin::audioengine
