#pragma once

#include "plugins/common/SeekableReadInterface.h"
#include "plugins/common/StreamFormat.h"

#include <cstdint>
#include <vector>

namespace quellor
{
// One opened MPEG-4 file: its sound track's sample tables and where its metadata lies.
struct Mpeg4Instance
{
    static constexpr std::uint32_t framesPerSample = 1024; // the AAC packet size

    explicit Mpeg4Instance(SeekableReadInterface* reader) : reader(reader) {}

    SeekableReadInterface* reader; // borrowed
    StreamFormat format = unitGainFormat();
    bool hasVideo = false;
    std::int64_t udtaStart = 0, udtaEnd = 0; // data of moov/udta; 0 when there is none
    std::int64_t stszPosition = 0; // where the "stsz" box's data begins
    std::uint32_t stszSize = 0; // the whole box
    std::int64_t sampleEntryPosition = 0; // the sample entry's type field: the codec description
    std::uint32_t sampleEntryLength = 0;
    std::vector<std::uint32_t> sttsCounts, sttsDeltas;
    std::vector<std::uint32_t> stscFirstChunks, stscSamplesPerChunk, stscDescriptionIndexes;
    std::vector<std::uint32_t> sampleSizes; // one entry when every sample has the same size
    std::vector<std::int64_t> chunkOffsets;
    std::uint32_t cursorChunk = 0, cursorChunkFirstSample = 0, cursorSampleInChunk = 0, cursorStscEntry = 0;

    bool hasCompleteSoundTrack() const
    {
        return stszPosition != 0 && stszSize != 0 && sampleEntryPosition != 0 && sampleEntryLength != 0 &&
               !sttsDeltas.empty() && sttsDeltas[0] == framesPerSample && !stscFirstChunks.empty() &&
               !chunkOffsets.empty();
    }

    // Empties what one track's walk fills, for the next sound track.
    void clearTrack()
    {
        stszPosition = 0;
        stszSize = 0;
        sampleEntryPosition = 0;
        sampleEntryLength = 0;
        sttsCounts.clear();
        sttsDeltas.clear();
        stscFirstChunks.clear();
        stscSamplesPerChunk.clear();
        stscDescriptionIndexes.clear();
        chunkOffsets.clear();
    }
};
} // namespace quellor
