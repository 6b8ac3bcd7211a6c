/*
 * Translates frames into file positions through the track's tables: time-to-sample gives the
 * sample number, sample-to-chunk its chunk, and the sample sizes its distance from the chunk's
 * offset. prepareSampleTable must succeed first, since it loads the sizes, without which
 * lookupSample returns -1. A lookup that moves the reader also sets the cursor in the instance.
 * readOneSample then continues from that cursor, sample by sample and chunk by chunk, and relies
 * on the reader still standing where the cursor says.
 */
#include "plugins/demux_mpeg4/Mpeg4SampleTable.h"

#include "plugins/common/ByteReaders.h"

#include <algorithm>

namespace quellor
{
namespace
{
constexpr std::int64_t checkStep = 10000;

// The sample number of frame from the time-to-sample table.
std::int64_t sampleOfFrame(const Mpeg4Instance& mp4, std::int64_t frame, int rounding)
{
    std::int64_t sample = 0;
    std::int64_t entryStart = 0;
    for (std::size_t i = 0; i < mp4.sttsCounts.size(); ++i)
    {
        const std::int64_t count = mp4.sttsCounts[i];
        const std::int64_t delta = mp4.sttsDeltas[i];
        // A positive rounding moves the target forward before the division. In end mode with a
        // delta of 1024, frame 1024 becomes 2047 and gives sample 1, while frame 1025 becomes 2048
        // and gives sample 2.
        const std::int64_t target = frame + (rounding > 0 ? rounding * delta - 1 : 0);
        // A run with a delta of 0 covers no frames and would divide by zero below, so only its
        // count is added. A target beyond the last run leaves sample at the total count.
        if (delta > 0 && target < entryStart + count * delta)
        {
            const std::int64_t within = (target - entryStart) / delta;
            // The minimum of 1 is taken back in start mode: frame 500 gives 0, is raised to 1, and
            // ends at sample 0.
            sample += within >= 1 ? within : 1;
            break;
        }
        sample += count;
        entryStart += count * delta;
    }
    // Start mode steps back a whole sample even from an exact boundary: frame 2048 with 1024-frame
    // samples gives sample 1.
    if (rounding < 0)
        sample += rounding;
    return std::max<std::int64_t>(sample, 0);
}

// The chunk (1-based) holding sample, its first sample and its sample-to-chunk entry; false when
// the table is unusable.
struct ChunkPlace
{
    std::int64_t chunk = 0;
    std::int64_t firstSample = 0;
    std::size_t entry = 0;
};

bool chunkOfSample(const Mpeg4Instance& mp4, std::int64_t sample, ChunkPlace& place)
{
    const auto lastChunk = std::int64_t(mp4.chunkOffsets.size());
    std::int64_t runFirstSample = 0;
    for (std::size_t i = 0; i < mp4.stscFirstChunks.size(); ++i)
    {
        const std::int64_t first = mp4.stscFirstChunks[i];
        const std::int64_t perChunk = mp4.stscSamplesPerChunk[i];
        // A run reaches up to the first chunk of the next entry; the last run reaches through the
        // last chunk, hence the + 1.
        const std::int64_t next =
            i + 1 < mp4.stscFirstChunks.size() ? std::int64_t(mp4.stscFirstChunks[i + 1]) : lastChunk + 1;
        // Chunks count from 1, a run without samples would divide by zero below, and a run that
        // goes backwards would give a negative sample count.
        if (first < 1 || perChunk == 0 || next < first)
            return false;
        const std::int64_t runSamples = (next - first) * perChunk;
        if (sample >= runFirstSample + runSamples && i + 1 < mp4.stscFirstChunks.size())
        {
            runFirstSample += runSamples;
            continue;
        }
        // With first chunks 1 and 3, 4 and 2 samples per chunk and 5 chunks in all, sample 11
        // leaves the first run, which holds 8 samples. It is then the fourth of the second run:
        // chunk 3 + 3 / 2 = 4, whose first sample is 10. Samples past the end are held at the last
        // chunk.
        place.chunk = std::min(first + (sample - runFirstSample) / perChunk, lastChunk);
        place.firstSample = runFirstSample + (place.chunk - first) * perChunk;
        place.entry = i;
        // The chunk is 0 when there are no chunk offsets, and then there is no place to give.
        return place.chunk >= 1;
    }
    return false;
}

// Bytes before sample in its chunk; -1 when the size list does not reach it.
std::int64_t offsetInChunk(const Mpeg4Instance& mp4, const ChunkPlace& place, std::int64_t sample)
{
    if (mp4.sampleSizes.size() == 1)
        return std::int64_t(mp4.sampleSizes[0]) * (sample - place.firstSample);
    // A sample number equal to the list's length is accepted, because only the sizes before it are
    // summed. That gives the end position of the last sample.
    if (std::int64_t(mp4.sampleSizes.size()) < sample)
        return -1;
    std::int64_t offset = 0;
    for (std::int64_t s = std::max<std::int64_t>(place.firstSample, 0); s < sample; ++s)
        offset += mp4.sampleSizes[std::size_t(s)];
    return offset;
}

std::uint32_t sampleSize(const Mpeg4Instance& mp4, std::int64_t sample)
{
    if (mp4.sampleSizes.size() == 1)
        return mp4.sampleSizes[0];
    // Samples outside the list count as empty, so a read of one asks for no bytes.
    return sample >= 0 && std::size_t(sample) < mp4.sampleSizes.size() ? mp4.sampleSizes[std::size_t(sample)] : 0;
}

bool readSampleSizes(Mpeg4Instance& mp4)
{
    SeekableReadInterface& reader = *mp4.reader;
    mp4.sampleSizes.clear();
    reader.setPosition(mp4.stszPosition);
    readU32BE(reader); // version and flags
    const std::uint32_t size = readU32BE(reader);
    // Held in 64 bits so that count * 4 can't wrap in the check below.
    const std::int64_t count = readU32BE(reader);
    if (size != 0)
    {
        // A single entry tells the lookups that the size applies to the whole track.
        mp4.sampleSizes.push_back(size);
        return true;
    }
    // The count is checked against the box before anything is read.
    if (mp4.stszPosition + 12 + count * 4 > mp4.stszPosition - 8 + std::int64_t(mp4.stszSize))
        return false;
    // The bound just checked counts 12 bytes of fields after the 8-byte box header: three samples
    // need a box of at least 8 + 12 + 12 = 32 bytes. It also limits this allocation to what the
    // box claims to hold.
    mp4.sampleSizes.resize(std::size_t(count));
    for (std::uint32_t& entry : mp4.sampleSizes)
        entry = readU32BE(reader);
    return true;
}
} // namespace

std::int64_t lookupSample(Mpeg4Instance& mp4, std::int64_t frame, int rounding, bool moveReader,
                          std::int64_t* firstFrame)
{
    const std::int64_t sample = sampleOfFrame(mp4, frame, rounding);
    ChunkPlace place;
    if (mp4.sampleSizes.empty() || !chunkOfSample(mp4, sample, place))
        return -1;
    const std::int64_t offset = offsetInChunk(mp4, place, sample);
    // A sample beyond the size list fails only when the reader is to move; a mere query falls back
    // to the start of the chunk.
    if (offset < 0 && moveReader)
        return -1;
    // Chunk numbers count from 1, the offsets from 0.
    const std::int64_t position = mp4.chunkOffsets[std::size_t(place.chunk - 1)] + std::max<std::int64_t>(offset, 0);
    if (moveReader)
    {
        mp4.reader->setPosition(position);
        // The cursor must describe the very sample the reader now stands on, because readOneSample
        // doesn't position the reader within a chunk.
        mp4.cursorChunk = std::uint32_t(place.chunk);
        mp4.cursorChunkFirstSample = std::uint32_t(place.firstSample);
        mp4.cursorSampleInChunk = std::uint32_t(sample - place.firstSample);
        mp4.cursorStscEntry = std::uint32_t(place.entry);
        if (firstFrame != nullptr)
            *firstFrame = sample * Mpeg4Instance::framesPerSample;
    }
    return position;
}

int prepareSampleTable(Mpeg4Instance& mp4)
{
    if (mp4.stszPosition == 0 || !readSampleSizes(mp4))
        return -1;
    const std::int64_t length = mp4.reader->getLength();
    // 25000 frames give 1, so steps 0 and 1 are checked, up to frame 20000. Below 10000 frames the
    // value is -1, and one step is still checked.
    const std::int64_t lastStep = mp4.format.frameCount / checkStep - 1;
    // Past the table's end the lookups stop moving, so a short stream ends at a violation.
    std::int64_t previousStart = 0, previousEnd = 0;
    for (std::int64_t k = 0;; ++k)
    {
        const std::int64_t start = lookupSample(mp4, k * checkStep, lookupStartMode);
        const std::int64_t end = lookupSample(mp4, (k + 1) * checkStep, lookupEndMode);
        // Each step must lie inside the file, cover at least one byte and not start or end before
        // the previous one.
        if (start < 0 || end < 0 || start >= length || end >= length || start >= end || start < previousStart ||
            end < previousEnd)
            return -1;
        if (k >= lastStep)
            return 1;
        previousStart = start;
        previousEnd = end;
    }
}

int readOneSample(Mpeg4Instance& mp4, void* buffer, unsigned size)
{
    const auto chunkCount = std::uint32_t(mp4.chunkOffsets.size());
    // Chunk 0 is the state before the first successful seek, so nothing can be read yet.
    if (mp4.cursorChunk == 0 || mp4.cursorStscEntry >= mp4.stscSamplesPerChunk.size())
        return 0;
    if (mp4.cursorSampleInChunk >= mp4.stscSamplesPerChunk[mp4.cursorStscEntry])
    {
        // The count of the finished chunk is added before the entry may change below; afterwards
        // it could be the count of a different run.
        mp4.cursorChunkFirstSample += mp4.stscSamplesPerChunk[mp4.cursorStscEntry];
        mp4.cursorSampleInChunk = 0;
        ++mp4.cursorChunk;
        // The next entry takes over exactly at the chunk it names as its first.
        if (mp4.cursorStscEntry + 1 < mp4.stscFirstChunks.size() &&
            mp4.stscFirstChunks[mp4.cursorStscEntry + 1] == mp4.cursorChunk)
            ++mp4.cursorStscEntry;
        if (mp4.cursorChunk > chunkCount)
            return 0;
        const std::int64_t chunkStart = mp4.chunkOffsets[mp4.cursorChunk - 1];
        // Chunks needn't follow each other in the file, so the reader jumps unless it already
        // stands at the new chunk.
        if (mp4.reader->getPosition() != chunkStart)
            mp4.reader->setPosition(chunkStart);
    }
    if (mp4.cursorChunk > chunkCount)
        return 0;
    const std::int64_t sample = std::int64_t(mp4.cursorChunkFirstSample) + mp4.cursorSampleInChunk;
    const unsigned wanted = std::min(sampleSize(mp4, sample), size);
    ++mp4.cursorSampleInChunk;
    return mp4.reader->read(buffer, int(std::min<unsigned>(wanted, 0x7FFFFFFF)));
}
} // namespace quellor
