#include "plugins/demux_flac/FlacPreparation.h"

#include "plugins/demux_flac/FlacFrameScan.h"
#include "plugins/demux_flac/FlacMetadata.h"

namespace quellor
{
namespace
{
constexpr int framesPerScanStep = 40;

void logLength(AudioPluginManagerInterface* host, const FlacInstance& flac, bool assumed)
{
    const auto seconds = std::int64_t(double(flac.format.frameCount) / flac.format.sampleRate);
    host->log(assumed ? L"FLAC file: %d:%02d (assumed) %d channels" : L"FLAC file: %d:%02d %d channels",
              int(seconds / 60), int(seconds % 60), int(flac.format.channels));
}

// More than three points a second, reaching into the last second: good enough to seek by.
bool hasDenseSeekTable(const FlacInstance& flac)
{
    const StreamFormat& format = flac.format;
    if (format.frameCount <= 0 || flac.sampleIndex.empty())
        return false;
    const double seconds = double(format.frameCount) / format.sampleRate;
    return double(flac.sampleIndex.size()) > 3 * seconds &&
           flac.sampleIndex.back() + std::int64_t(format.sampleRate) > format.frameCount;
}

void adoptSeekTable(FlacInstance& flac)
{
    flac.format.framesPerPacket = 0; // the points need not be one per frame
    flac.lastFrameSample = flac.format.frameCount;
    for (std::int64_t& offset : flac.offsetIndex)
        offset += flac.audioStart;
}

// A damaged STREAMINFO may state more samples than the file holds (or fewer): where they disagree,
// the last frame of the file decides. A stated length of 0 (unknown) is left to the scan.
void takeLengthFromLastFrame(FlacInstance& flac)
{
    if (flac.format.frameCount == 0)
        return;
    if (const auto end = findFlacStreamEnd(flac))
        flac.format.frameCount = *end;
}

// The scan found its last frame: the stream ends with it. -1 when there was none.
int finishScan(AudioPluginManagerInterface* host, FlacInstance& flac)
{
    StreamFormat& format = flac.format;
    const std::int64_t found = flac.lastFrameSample + std::int64_t(flac.lastBlockSize);
    if (format.frameCount == 0 || found < format.frameCount)
        format.frameCount = found;
    if (format.frameCount == 0)
        return -1;
    format.bitRate = flacBitRate(flac.offsetIndex.back() - flac.audioStart, format.sampleRate, flac.lastFrameSample);
    logLength(host, flac, false);
    return 1;
}

// One slice of the frame scan: 0 when it found its 40 frames, else the result of finishing.
int scanStep(AudioPluginManagerInterface* host, FlacInstance& flac)
{
    if (flac.lastFrameSample == 0)
    {
        takeLengthFromLastFrame(flac);
        if (hasDenseSeekTable(flac))
        {
            adoptSeekTable(flac);
            logLength(host, flac, false);
            return 1;
        }
        flac.sampleIndex.clear();
        flac.offsetIndex.clear();
        flac.resumePosition = flac.audioStart;
    }
    flac.reader->setPosition(flac.resumePosition);
    for (int found = 0; found < framesPerScanStep; ++found)
        if (!findNextFlacFrame(flac))
            return finishScan(host, flac);
    flac.resumePosition = flac.reader->getPosition();
    return 0;
}
} // namespace

int prepareFlacStream(AudioPluginManagerInterface* host, FlacInstance& flac, bool exact)
{
    if (flac.indexed)
        return exact ? 1 : -1;
    const int step = scanStep(host, flac);
    if (step != 0)
    {
        flac.indexed = step == 1;
        return step;
    }
    if (exact || flac.format.frameCount == 0)
        return 0;
    StreamFormat& format = flac.format;
    format.bitRate = flacBitRate(flac.reader->getLength() - flac.audioStart, format.sampleRate, format.frameCount);
    logLength(host, flac, true);
    return 1;
}
} // namespace quellor
