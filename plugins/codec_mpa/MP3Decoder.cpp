#include "plugins/codec_mpa/MP3Decoder.h"

#include "plugins/codec_mpa/MpegFrameDecoder.h"
#include "plugins/common/ContainerPlugin.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quellor
{
namespace
{
constexpr unsigned sampleCapacity = 2304; // 1152 frames of 2 channels
constexpr unsigned packetCapacity = 2048;
constexpr char codecPrefix[] = "MP3";
constexpr unsigned codecLengthWithHeader = 7;

struct Mp3Instance : DecoderInstance
{
    explicit Mp3Instance(vosk::LayerDecoderFactory factory) : frameDecoder(factory) {}

    float sampleBuffer[sampleCapacity] = {};
    unsigned sampleCount = 0;
    unsigned sampleIndex = 0;
    int framesToSkip = 0;
    MpegFrameDecoder frameDecoder;

    unsigned channels() const { return format.channels; }
    unsigned valuesPerPacket() const { return format.channels * format.framesPerPacket; }
};

// Reads and decodes the next packet into the sample buffer. A frame that decodes to another number
// of values than the format promises becomes silence of the promised length. False: the packet
// could not be read or the layer decoder rejected it.
bool decodeNextPacket(Mp3Instance& instance, bool& ok)
{
    std::uint8_t packet[packetCapacity];
    const int got = instance.container->read(instance.containerInstance, packet, packetCapacity, true);
    if (got <= 0)
        return false;
    instance.sampleCount = 0;
    int produced = 0;
    if (instance.frameDecoder.decodeFrame(packet, got, instance.sampleBuffer, &produced) != 0)
        return false;
    instance.sampleCount = unsigned(produced);
    const unsigned promised = instance.valuesPerPacket();
    if (instance.sampleCount != promised)
    {
        // A pre-roll frame that yields nothing (layer III filling its reservoir) is expected.
        if (instance.framesToSkip == 0 || instance.sampleCount != 0)
            ok = false;
        instance.sampleCount = promised;
        std::fill_n(instance.sampleBuffer, promised, 0.0f);
    }
    instance.sampleIndex = 0;
    return true;
}

// Drops pre-roll frames from the buffer; false when the buffer ran out before the drop was done.
bool skipBufferedFrames(Mp3Instance& instance)
{
    const unsigned framesBuffered = (instance.sampleCount - instance.sampleIndex) / instance.channels();
    if (framesBuffered < unsigned(instance.framesToSkip))
    {
        instance.framesToSkip -= int(framesBuffered);
        instance.sampleIndex = instance.sampleCount;
        return false;
    }
    instance.sampleIndex += unsigned(instance.framesToSkip) * instance.channels();
    instance.framesToSkip = 0;
    return true;
}

// Left and right of interleaved stereo frames, eight frames at a time so that the split runs in vector
// lanes: each chunk's left before its right, so that where right is left, right ends up there.
void deinterleave(const float* samples, SampleSlots out, int frames)
{
    constexpr int chunkFrames = 8;
    int i = 0;
    for (; i + chunkFrames <= frames; i += chunkFrames)
    {
        std::uint32_t left[chunkFrames], right[chunkFrames];
        for (int k = 0; k < chunkFrames; ++k)
        {
            left[k] = std::bit_cast<std::uint32_t>(samples[2 * (i + k)]);
            right[k] = std::bit_cast<std::uint32_t>(samples[2 * (i + k) + 1]);
        }
        std::memcpy(out.left + i, left, sizeof left);
        std::memcpy(out.right + i, right, sizeof right);
    }
    for (; i < frames; ++i)
    {
        out.left[i] = std::bit_cast<std::uint32_t>(samples[2 * i]);
        out.right[i] = std::bit_cast<std::uint32_t>(samples[2 * i + 1]);
    }
}

// Copies buffered frames to the slots as their float bits; a single channel goes to both. The index
// is read once and written back once, so that the copy is free to run in vector lanes.
int deliverBufferedFrames(Mp3Instance& instance, SampleSlots out, int count)
{
    const unsigned channels = instance.channels();
    const int frames = std::min(count, int((instance.sampleCount - instance.sampleIndex) / channels));
    const float* samples = instance.sampleBuffer + instance.sampleIndex;
    const std::size_t bytes = std::size_t(frames) * sizeof(float);
    if (channels == 1)
    {
        std::memcpy(out.left, samples, bytes);
        std::memcpy(out.right, samples, bytes);
    }
    else
        deinterleave(samples, out, frames);
    instance.sampleIndex += unsigned(frames) * channels;
    return frames;
}
} // namespace

std::unique_ptr<DecoderInstance> MP3Decoder::createInstance(const char* codec, unsigned codecLength) const
{
    if (codecLength < codecLengthWithHeader || std::memcmp(codec, codecPrefix, 3) != 0)
        return nullptr;
    auto instance = std::make_unique<Mp3Instance>(layerDecoders);
    instance->frameDecoder.configure(reinterpret_cast<const std::uint8_t*>(codec) + 3, 4);
    return instance;
}

bool MP3Decoder::acceptFormat(DecoderInstance& base) const
{
    auto& instance = static_cast<Mp3Instance&>(base);
    // The container's channel count and packet length size the sample buffer's frames: refuse
    // values that would overrun it or divide by zero.
    const unsigned channels = instance.format.channels;
    if (channels < 1 || channels > 2 || instance.format.framesPerPacket == 0 ||
        instance.format.framesPerPacket > sampleCapacity / channels)
        return false;
    instance.format.flags |= StreamFormat::floatSamples;
    return true;
}

void MP3Decoder::restart(DecoderInstance& base, int framesToDrop) const
{
    auto& instance = static_cast<Mp3Instance&>(base);
    instance.frameDecoder.configure(nullptr, 0);
    instance.sampleCount = 0;
    instance.sampleIndex = 0;
    instance.framesToSkip = std::max(framesToDrop, 0);
}

int MP3Decoder::decodeFrames(DecoderInstance& base, SampleSlots out, int count, bool& ok) const
{
    auto& instance = static_cast<Mp3Instance&>(base);
    int delivered = 0;
    while (delivered < count)
    {
        if (instance.sampleIndex >= instance.sampleCount && !decodeNextPacket(instance, ok))
            break;
        if (instance.framesToSkip > 0 && !skipBufferedFrames(instance))
            continue;
        delivered += deliverBufferedFrames(instance, {out.left + delivered, out.right + delivered}, count - delivered);
    }
    return delivered;
}
} // namespace quellor
