#include "plugins/codec_pcm/PcmDecoder.h"

#include <cstring>

namespace quellor
{
namespace
{
constexpr std::uint32_t unsignedOffset = 0x80000000u;

// One stored sample as left-justified int32: its bytes fill the top of the word, the lowest
// significant byte first in little-endian data and last in big-endian data.
template <int bytes, bool bigEndian>
std::uint32_t storedSample(const std::uint8_t* sample)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        const int significance = bigEndian ? bytes - 1 - i : i;
        value |= std::uint32_t(sample[i]) << (8 * (4 - bytes + significance));
    }
    return value;
}

struct FrameLayout
{
    int bytesPerFrame;
    int secondChannel; // offset of the second output channel's sample: 0 for single-channel data
    std::uint32_t offset; // added to every value: unsigned 8-bit data becomes signed
};

// Writing left before right leaves the second channel in a shared slot, as the interface asks.
template <int bytes, bool bigEndian>
void convertIntegers(const std::uint8_t* frames, int frameCount, FrameLayout layout, SampleSlots out)
{
    for (int i = 0; i < frameCount; ++i, frames += layout.bytesPerFrame)
    {
        out.left[i] = storedSample<bytes, bigEndian>(frames) + layout.offset;
        out.right[i] = storedSample<bytes, bigEndian>(frames + layout.secondChannel) + layout.offset;
    }
}

template <int bytes>
void convertIntegers(bool bigEndian, const std::uint8_t* frames, int frameCount, FrameLayout layout, SampleSlots out)
{
    if (bigEndian)
        convertIntegers<bytes, true>(frames, frameCount, layout, out);
    else
        convertIntegers<bytes, false>(frames, frameCount, layout, out);
}

} // namespace

std::unique_ptr<DecoderInstance> PcmDecoder::createInstance(const char* codec, unsigned codecLength) const
{
    // "PCM" with its terminating zero; a three-byte description relies on the zero being there.
    if (codecLength < 3 || std::memcmp(codec, "PCM", 3) != 0 || (codecLength > 3 && codec[3] != 0))
        return nullptr;
    return std::make_unique<DecoderInstance>();
}

bool PcmDecoder::acceptFormat(DecoderInstance& instance) const
{
    const StreamFormat& format = instance.format;
    if ((format.flags & StreamFormat::floatSamples) != 0 && format.bytesPerSample != 4)
        return false;
    return hasUsableFrames(format);
}

void PcmDecoder::convertFrames(const DecoderInstance& instance, const std::uint8_t* frames, int frameCount,
                               SampleSlots out) const
{
    const StreamFormat& format = instance.format;
    const bool bigEndian = (format.flags & StreamFormat::bigEndianSamples) != 0;
    // Float32 samples (always 4 bytes) keep their bits: only their byte order is turned around.
    const bool floatSamples = (format.flags & StreamFormat::floatSamples) != 0;
    const bool unsignedBytes = (format.flags & StreamFormat::unsignedBytes) != 0;
    const FrameLayout layout{format.bytesPerFrame, format.channels > 1 ? format.bytesPerSample : 0,
                             unsignedBytes && !floatSamples ? unsignedOffset : 0};
    switch (format.bytesPerSample)
    {
    case 1:
        return convertIntegers<1>(bigEndian, frames, frameCount, layout, out);
    case 2:
        return convertIntegers<2>(bigEndian, frames, frameCount, layout, out);
    case 3:
        return convertIntegers<3>(bigEndian, frames, frameCount, layout, out);
    case 4:
        return convertIntegers<4>(bigEndian, frames, frameCount, layout, out);
    default:
        // No conversion is defined for wider integers: their frames are silence.
        std::memset(out.left, 0, sizeof(std::uint32_t) * std::size_t(frameCount));
        std::memset(out.right, 0, sizeof(std::uint32_t) * std::size_t(frameCount));
    }
}
} // namespace quellor
