/*
 * Decodes A-law and mu-law bytes to float samples by table lookup. The codec name picks the table,
 * which the instance keeps; the format is then checked and marked as float, and frames are
 * converted one by one.
 */
#include "plugins/codec_au/AUDecoder.h"

#include <bit>
#include <cstring>

namespace quellor
{
namespace
{
struct LawInstance : DecoderInstance
{
    explicit LawInstance(const CompandingTable& table) : table(table) {}
    CompandingTable table;
};
} // namespace

std::unique_ptr<DecoderInstance> AUDecoder::createInstance(const char* codec, unsigned codecLength) const
{
    // The length is tested first, so the four bytes read are there; characters after them are
    // ignored.
    if (codecLength < 4 || std::memcmp(codec + 1, "LAW", 3) != 0)
        return nullptr;
    if (codec[0] == 'A')
        return std::make_unique<LawInstance>(aLawTable());
    if (codec[0] == 'U')
        return std::make_unique<LawInstance>(muLawTable());
    return nullptr;
}

bool AUDecoder::acceptFormat(DecoderInstance& instance) const
{
    StreamFormat& format = instance.format;
    if (format.bytesPerSample != 1 || (format.flags & StreamFormat::floatSamples) != 0 ||
        format.bytesPerFrame != format.channels || !hasUsableFrames(format))
        return false;
    // Replaces all flags, but bytesPerFrame keeps the input's size, which convertFrames uses as
    // its step.
    format.flags = StreamFormat::floatSamples;
    return true;
}

void AUDecoder::convertFrames(const DecoderInstance& instance, const std::uint8_t* frames, int frameCount,
                              SampleSlots out) const
{
    const CompandingTable& table = static_cast<const LawInstance&>(instance).table;
    const int bytesPerFrame = instance.format.bytesPerFrame;
    // Mono plays the same sample on both sides; of six channels only the first two are used.
    const int secondChannel = instance.format.channels > 1 ? 1 : 0;
    for (int i = 0; i < frameCount; ++i, frames += bytesPerFrame)
    {
        // The slots take the float's bit pattern, not its value converted to an integer.
        out.left[i] = std::bit_cast<std::uint32_t>(table[frames[0]]);
        out.right[i] = std::bit_cast<std::uint32_t>(table[frames[secondChannel]]);
    }
}
} // namespace quellor
