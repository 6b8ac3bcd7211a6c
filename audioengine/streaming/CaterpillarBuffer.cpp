/*
 * Plays a source from decoded blocks that are requested ahead of the read position. Each read or
 * seek first runs refill, which sends the blocks it wants through requestBlock; that looks in the
 * ring, then in the preload slots, and only then has the block decoded, by the decoder thread or
 * on the spot. Either way the block comes in through onBlockArrived, which stores it in the ring
 * or in a slot and, for a slot, asks for the next one. Each entry holding a block owns one
 * reference, and whoever drops the last one gives the block back.
 */
#include "audioengine/streaming/CaterpillarBuffer.h"

#include "audioengine/streaming/CaterpillarBlockManager.h"
#include "audioengine/streaming/CaterpillarStream.h"
#include "audioengine/streaming/RtcHub.h"

#include <algorithm>
#include <vector>

namespace vexolin::audioengine
{
CaterpillarBuffer::CaterpillarBuffer(StreamingClip* clip, juce::PositionableAudioSource* source, bool asynchronous,
                                     bool ownsSource)
    : source(source), ownsSource(ownsSource), asynchronous(asynchronous), clip(clip),
      ringMask(4 * getCaterpillarBlockSize() - 1), blockSize(getCaterpillarBlockSize()),
      blockShift(getCaterpillarBlockShift())
{
    if (asynchronous)
    {
        // The ticket carries the stream's present generation and goes out with every decode
        // request, so a reply that comes in after close no longer reaches this buffer.
        stream = CaterpillarStream::open(*this, *source);
        ticket = stream->ticket();
    }
}

CaterpillarBuffer::~CaterpillarBuffer()
{
    // Must come first: it waits out a read or delivery in progress, so the entries and the source
    // below are no longer in use by either.
    if (stream != nullptr)
        stream->close();
    std::vector<CaterpillarBlock*> unreferenced;
    // A block shared by several entries is collected once, at the entry that drops its last
    // reference.
    const auto collect = [&](BlockEntry& entry) {
        if (entry.block != nullptr && entry.block->release())
            unreferenced.push_back(entry.block);
        entry.block = nullptr;
    };
    for (PreloadSlot& slot : slots)
        std::for_each(slot.entries.begin(), slot.entries.end(), collect);
    std::for_each(ring.begin(), ring.end(), collect);
    CaterpillarBlockManager::getInstance().returnBlocks(clip, unreferenced);
    if (ownsSource)
        delete source;
}

void CaterpillarBuffer::releaseResources()
{
    for (int slot = 0; slot < preloadSlotCount; ++slot)
        clearSlot(slot);
}

void CaterpillarBuffer::setNextReadPosition(juce::int64 position)
{
    readPosition = static_cast<std::int32_t>(position);
    refill(true);
}

void CaterpillarBuffer::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    refill(false);
    const auto total = static_cast<int>(getTotalLength());
    for (int offset = 0; offset < info.numSamples;)
    {
        // Cuts the request at block boundaries, since neighbouring samples across one lie in
        // different ring entries: 512 samples from position 8000 are copied as 192 and then 320.
        const int count = std::min(info.numSamples - offset, blockSize - (readPosition & (blockSize - 1)));
        copyFromRing(info, info.startSample + offset, count, total);
        readPosition += count;
        offset += count;
    }
}

// Copies count samples at readPosition (all within one block) to the destination at offset,
// channels 0 and 1, from whatever block the ring entry holds; clears the rest.
void CaterpillarBuffer::copyFromRing(const juce::AudioSourceChannelInfo& info, int offset, int count, int total)
{
    const BlockEntry& entry = ringEntry(readPosition);
    int copied = 0;
    int copiedChannels = 0;
    if (entry.block != nullptr && readPosition < total)
    {
        // The source's last block is usually partial: with a total of 10000, 512 samples at 9900
        // give 100 copied and 412 cleared.
        copied = std::min(count, total - readPosition);
        copiedChannels = std::min(2, info.buffer->getNumChannels());
        for (int channel = 0; channel < copiedChannels; ++channel)
            info.buffer->copyFrom(channel, offset, *entry.block, channel, readPosition & (blockSize - 1), copied);
    }
    for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
    {
        const int from = channel < copiedChannels ? copied : 0;
        info.buffer->clear(channel, offset + from, count - from);
    }
}

void CaterpillarBuffer::refill(bool forced)
{
    // The difference between the two counters is the number of ring requests in flight, so a slot
    // being preloaded does not hold up the ring.
    if (pendingRequests != pendingSlotRequests)
        return; // a ring request is in flight
    const std::int32_t current = readPosition & ~(blockSize - 1);
    CaterpillarBlock* block = nullptr;
    if (!forced && !needsFullRefill)
    {
        // Unsigned, so positions below zero count as far ahead.
        const auto currentUnsigned = static_cast<std::uint32_t>(current);
        const auto lastUnsigned = static_cast<std::uint32_t>(lastRefillStart);
        // Crossing from block 0 into 8192 asks only for 16384, and stepping back from 16384 into
        // 8192 only for 0, since the other neighbours were asked for earlier. Within one block
        // nothing is asked.
        if (currentUnsigned > lastUnsigned)
            requestBlock(current + blockSize, false, ringTarget, block);
        else if (currentUnsigned < lastUnsigned)
            requestBlock(current - blockSize, false, ringTarget, block);
    }
    else
    {
        // Cleared before the requests, because postRequest sets it again when the request ring is
        // full.
        needsFullRefill = false;
        if (currentBlockOnly)
            requestBlock(current, true, ringTarget, block);
        else
            for (const std::int32_t start : {current - blockSize, current, current + blockSize})
                requestBlock(start, false, ringTarget, block);
    }
    lastRefillStart = current;
}

CaterpillarBuffer::Answer CaterpillarBuffer::requestBlock(int start, bool refillFlag, int target,
                                                          CaterpillarBlock*& block)
{
    const BlockEntry& entry = ringEntry(start);
    block = entry.block;
    if (block != nullptr && entry.start == start)
        return Answer::inRing;
    // A block found in a slot is shared, not copied: the entry that stores it adds a reference of
    // its own.
    block = findPreloaded(start);
    if (block == nullptr && start >= 0 && start < getTotalLength())
    {
        if (asynchronous)
        {
            postRequest(start, refillFlag, target);
            return Answer::pending;
        }
        block = decodeNow(start);
    }
    // Counted first because onBlockArrived takes the request off again. A start outside the
    // source, such as -8192 at the beginning, or a failed decode arrives as null, so nothing is
    // stored but a slot's fill still moves on.
    countRequest(target);
    onBlockArrived(block, start, target);
    return Answer::arrived;
}

// A request counts as pending only once it is posted. One that found the request ring full is
// asked again at the next refill, a full one, which skips the blocks already at hand.
void CaterpillarBuffer::postRequest(int start, bool refillFlag, int target)
{
    if (!postDecodeRequest({nullptr, start, ticket, playbackRate, refillFlag, target}))
    {
        needsFullRefill = true;
        return;
    }
    countRequest(target);
}

void CaterpillarBuffer::countRequest(int target)
{
    ++pendingRequests;
    if (target != ringTarget)
        ++pendingSlotRequests;
}

// A block that cannot be had or read is treated as a decoding failure: null.
CaterpillarBlock* CaterpillarBuffer::decodeNow(int start)
{
    CaterpillarBlockManager& pool = CaterpillarBlockManager::getInstance();
    // The block comes with no references; the entry that stores it takes the first.
    CaterpillarBlock* block = pool.getFreeBlock(clip, start);
    if (block == nullptr)
        return nullptr;
    try
    {
        source->setNextReadPosition(start);
        source->getNextAudioBlock(juce::AudioSourceChannelInfo(block, 0, blockSize));
        return block;
    }
    catch (...)
    {
        pool.returnBlock(clip, block);
        return nullptr;
    }
}

CaterpillarBlock* CaterpillarBuffer::findPreloaded(int start)
{
    // Rounds down to the block's first sample, so any position inside a block finds it. The null
    // test below matters because a released entry keeps its old start.
    const std::int32_t blockStart = start & ~(blockSize - 1);
    for (PreloadSlot& slot : slots)
        for (const BlockEntry& entry : slot.entries)
            if (entry.block != nullptr && entry.start == blockStart)
                return entry.block;
    return nullptr;
}

// Expects a request already counted by countRequest. A null block for the ring leaves the entry as
// it was.
void CaterpillarBuffer::onBlockArrived(CaterpillarBlock* block, int start, int target)
{
    --pendingRequests;
    if (target == ringTarget)
    {
        if (block != nullptr)
            storeInRing(block, start);
        return;
    }
    --pendingSlotRequests;
    fillPreloadEntry(block, start, target);
}

void CaterpillarBuffer::storeInRing(CaterpillarBlock* block, int start)
{
    BlockEntry& entry = ringEntry(start);
    // Storing a block over itself would first drop the entry's reference; if that was the last,
    // the block would go back to the pool while the entry still pointed at it. Every caller of
    // storeInEntry therefore compares the blocks first.
    if (entry.block != block)
        storeInEntry(entry, block, start);
}

// The entry drops its old block and holds a reference to block.
void CaterpillarBuffer::storeInEntry(BlockEntry& entry, CaterpillarBlock* block, int start)
{
    releaseEntry(entry);
    if (block != nullptr)
        block->addRef();
    entry.block = block;
    entry.start = start;
}

// The entry's start stays as it was.
void CaterpillarBuffer::releaseEntry(BlockEntry& entry)
{
    if (entry.block == nullptr)
        return;
    if (entry.block->release())
        giveBack(entry.block);
    entry.block = nullptr;
}

// The audio thread never calls the pool: asynchronous buffers give blocks back through the
// decoder thread.
void CaterpillarBuffer::giveBack(CaterpillarBlock* block)
{
    if (asynchronous)
        postReturnBlock(clip, block);
    else
        CaterpillarBlockManager::getInstance().returnBlock(clip, block);
}

void CaterpillarBuffer::preloadCue(int slot, int cue)
{
    if (!asynchronous)
        return;
    PreloadSlot& preload = slots[static_cast<std::size_t>(slot)];
    // A cue at 30000 starts at 24576, but in slot 1 at 16384.
    const std::int32_t alignment = slot == 1 ? 2 * blockSize : blockSize;
    preload.nextStart = cue & ~(alignment - 1);
    // Slot 0 starts at its middle entry, leaving entry 0 untouched; this matches the previous,
    // current, next layout of storeRingInPreloadSlot.
    preload.fillIndex = slot == 0 ? 1 : 0;
    continuePreload(slot);
}

void CaterpillarBuffer::fillPreloadEntry(CaterpillarBlock* block, int start, int slot)
{
    PreloadSlot& preload = slots[static_cast<std::size_t>(slot)];
    if (preload.fillIndex == 3)
    {
        // The slot completed or was cleared while this block was being decoded.
        postReturnBlock(clip, block);
        return;
    }
    BlockEntry& entry = preload.entries[static_cast<std::size_t>(preload.fillIndex)];
    if (block != nullptr && block != entry.block)
        storeInEntry(entry, block, start);
    // Moves on even after a null block, so one failed decode does not stop the rest. The entry
    // then keeps its earlier block, which lookups still match by its own start.
    ++preload.fillIndex;
    preload.nextStart += blockSize;
    if (preload.fillIndex != 3)
        continuePreload(slot);
}

// Walks the slot's remaining entries until a request is in flight or the slot is complete.
void CaterpillarBuffer::continuePreload(int slot)
{
    PreloadSlot& preload = slots[static_cast<std::size_t>(slot)];
    // Blocks outside the source are skipped without a request: with a total of 20000 and slot 2
    // cued at 16384, only 16384 is asked for, while 24576 and 32768 are passed over. When
    // requestBlock answers arrived, the nested call has already advanced the fill, so this loop
    // must not advance it too.
    while (preload.fillIndex != 3)
    {
        const std::int32_t start = preload.nextStart;
        if (start >= 0 && start < getTotalLength())
        {
            CaterpillarBlock* block = nullptr;
            const Answer answer = requestBlock(start, false, slot, block);
            if (answer != Answer::inRing)
                return; // in flight, or the nested fill of onBlockArrived went as far as it could
            BlockEntry& entry = preload.entries[static_cast<std::size_t>(preload.fillIndex)];
            if (entry.block != block)
                storeInEntry(entry, block, start);
        }
        ++preload.fillIndex;
        preload.nextStart += blockSize;
    }
}

void CaterpillarBuffer::storeRingInPreloadSlot(int slot)
{
    PreloadSlot& preload = slots[static_cast<std::size_t>(slot)];
    // The mask wraps positions into the ring's 32768 samples: reading at 0 gives previous entry 3,
    // so entries 3, 0 and 1 are taken; reading at 20000 gives 1, 2 and 3.
    const int previous = ((readPosition - blockSize) & ringMask) >> blockShift;
    for (int k = 0; k < 3; ++k)
    {
        const BlockEntry& ringSide = ring[static_cast<std::size_t>((previous + k) & 3)];
        BlockEntry& slotSide = preload.entries[static_cast<std::size_t>(k)];
        if (slotSide.block == ringSide.block)
            slotSide.start = ringSide.start;
        else
            storeInEntry(slotSide, ringSide.block, ringSide.start);
    }
}

void CaterpillarBuffer::clearSlot(int slot)
{
    PreloadSlot& preload = slots[static_cast<std::size_t>(slot)];
    for (BlockEntry& entry : preload.entries)
        releaseEntry(entry);
    // Marks the fill as idle, so a block still being decoded for this slot is sent back on arrival
    // instead of stored.
    preload.fillIndex = 3;
}
} // namespace vexolin::audioengine
