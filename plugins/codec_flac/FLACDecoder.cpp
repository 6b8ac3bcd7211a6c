#include "plugins/codec_flac/FLACDecoder.h"

#include "plugins/codec_flac/FlacFrameDecoding.h"
#include "plugins/common/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quellor
{
namespace
{
constexpr unsigned streamInfoSize = 34;
constexpr int maximumChannels = 8;
constexpr int minimumBitsPerSample = 4; // libFLAC's range
constexpr int maximumBitsPerSample = 32;

// The description's first block must be a whole STREAMINFO; libFLAC is served that block alone,
// flagged as the last, so that it turns to the frames right after it.
bool takeStreamInfo(const std::uint8_t* codec, unsigned codecLength, FlacDecoderInstance& instance)
{
    if (codecLength < flacStreamInfoDescriptionSize || std::memcmp(codec, "fLaC", 4) != 0)
        return false;
    const unsigned type = codec[4] & 0x7F;
    const auto length = unsigned(bigEndianValue(reinterpret_cast<const std::uint8_t*>(codec) + 5, 3));
    if (type != 0 || length < streamInfoSize)
        return false;
    const std::uint8_t header[] = {'f', 'L', 'a', 'C', 0x80, 0, 0, streamInfoSize};
    std::memcpy(instance.metadata.data(), header, sizeof header);
    std::memcpy(instance.metadata.data() + sizeof header, codec + sizeof header, streamInfoSize);
    return true;
}

FlacDecoderInstance& flacInstance(DecoderInstance& instance)
{
    return static_cast<FlacDecoderInstance&>(instance);
}

int writeSilence(SampleSlots out, int count)
{
    std::fill_n(out.left, count, 0u);
    std::fill_n(out.right, count, 0u);
    return count;
}

// Drops decoded frames before the one a seek asked for; false when the block ran out first.
bool skipBlockFrames(FlacDecoderInstance& instance)
{
    const unsigned held = instance.blockSize - instance.blockIndex;
    if (held < unsigned(instance.framesToSkip))
    {
        instance.framesToSkip -= int(held);
        instance.blockIndex = instance.blockSize;
        return false;
    }
    instance.blockIndex += unsigned(instance.framesToSkip);
    instance.framesToSkip = 0;
    return true;
}

// The slots take the samples' two's complement bits: channel after channel, one straight copy each
// (where right is left, right ends up there).
int deliverBlockFrames(FlacDecoderInstance& instance, SampleSlots out, int count)
{
    static_assert(sizeof(FLAC__int32) == sizeof(std::uint32_t));
    const int frames = std::min(count, int(instance.blockSize - instance.blockIndex));
    std::memcpy(out.left, instance.left + instance.blockIndex, std::size_t(frames) * sizeof(std::uint32_t));
    std::memcpy(out.right, instance.right + instance.blockIndex, std::size_t(frames) * sizeof(std::uint32_t));
    instance.blockIndex += unsigned(frames);
    return frames;
}
} // namespace

std::unique_ptr<DecoderInstance> FLACDecoder::createInstance(const char* codec, unsigned codecLength) const
{
    auto instance = std::make_unique<FlacDecoderInstance>();
    if (!takeStreamInfo(reinterpret_cast<const std::uint8_t*>(codec), codecLength, *instance))
        return nullptr;
    return instance;
}

bool FLACDecoder::acceptFormat(DecoderInstance& base) const
{
    FlacDecoderInstance& instance = flacInstance(base);
    const StreamFormat& format = instance.format;
    if (format.channels < 1 || format.channels > maximumChannels || format.bitsPerSample < minimumBitsPerSample ||
        format.bitsPerSample > maximumBitsPerSample || !(format.sampleRate > 0))
        return false;
    startFrameDecoder(instance);
    // The host divides by 2^31: this brings right-justified samples to full scale.
    instance.format.gain = std::ldexp(1.0f, 32 - format.bitsPerSample);
    return true;
}

void FLACDecoder::restart(DecoderInstance& base, int framesToDrop) const
{
    FlacDecoderInstance& instance = flacInstance(base);
    flushFrameDecoder(instance);
    instance.framesToSkip = std::max(framesToDrop, 0);
    instance.silentFrames = std::max(-framesToDrop, 0);
}

int FLACDecoder::decodeFrames(DecoderInstance& base, SampleSlots out, int count, bool&) const
{
    FlacDecoderInstance& instance = flacInstance(base);
    int delivered = writeSilence(out, std::min(count, instance.silentFrames));
    instance.silentFrames -= delivered;
    while (delivered < count)
    {
        if (instance.blockIndex >= instance.blockSize && !decodeNextBlock(instance))
            break;
        if (instance.framesToSkip > 0 && !skipBlockFrames(instance))
            continue;
        delivered +=
            deliverBlockFrames(instance, {out.left + delivered, out.right + delivered}, count - delivered);
    }
    return delivered;
}
} // namespace quellor
