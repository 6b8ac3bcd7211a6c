/*
 * Implements the codec-independent half of a decoder. A new instance takes a copy of the
 * container's format, which the subclass may refuse or change. Each decode call then pads frames
 * outside the stream with silence and leaves the rest to decodeFrames. The instance's nextFrame
 * links the calls: a range that continues the previous one is decoded without a seek.
 */
#include "plugins/common/DecoderPluginBase.h"

#include "plugins/common/ContainerPlugin.h"
#include "plugins/common/GuardedEntry.h"

#include <algorithm>

namespace quellor
{
namespace
{
DecoderInstance& instanceOf(void* instance)
{
    return *static_cast<DecoderInstance*>(instance);
}
} // namespace

void* DecoderPluginBase::create(AudioPluginManagerInterface* host, ContainerPlugin* container,
                                void* containerInstance, const char* codec, unsigned codecLength)
{
    return guardedEntry<void*>(host, nullptr, [&]() -> void* {
        std::unique_ptr<DecoderInstance> instance = createInstance(codec, codecLength);
        if (!instance)
            return nullptr;
        instance->container = container;
        instance->containerInstance = containerInstance;
        container->getFormat(containerInstance, &instance->format);
        // On refusal the unique_ptr frees the instance; on success release passes ownership to the
        // caller until destroy.
        if (!acceptFormat(*instance))
            return nullptr;
        return instance.release();
    });
}

void DecoderPluginBase::destroy(void* instance)
{
    delete &instanceOf(instance);
}

void DecoderPluginBase::getOutputFormat(void* instance, StreamFormat* format)
{
    *format = instanceOf(instance).format;
}

bool DecoderPluginBase::decode(void* instancePointer, DecodeTarget* channels, std::int64_t first, int count)
{
    DecoderInstance& instance = instanceOf(instancePointer);
    SampleSlots out{static_cast<std::uint32_t*>(channels->left), static_cast<std::uint32_t*>(channels->right)};
    if (out.right == nullptr)
        out.right = out.left;
    // Frames before the stream become silence: first -3 with count 10 writes three zeros and goes
    // on with first 0 and count 7.
    for (; first < 0 && count > 0; ++first, --count)
        *out.left++ = *out.right++ = 0;
    if (count <= 0)
        return resultWithoutFrames();

    // The low 32 bits, as the interface has always computed it.
    const int inStream = int(std::uint32_t(std::uint64_t(instance.format.frameCount - first)));
    // With 1000 frames in the stream, first 990 and count 64, ten frames are decoded and 54 are
    // filled with silence; a start past the end gives 0.
    const int toDecode = std::clamp(inStream, 0, count);
    bool ok = true;
    int delivered = 0;
    if (toDecode > 0)
    {
        if (first != instance.nextFrame)
        {
            const int framesToDrop = instance.container->seek(instance.containerInstance, first, prerollPackets());
            // Must follow the seek, which reports how many decoded frames precede the wanted one.
            restart(instance, framesToDrop);
            instance.nextFrame = first;
        }
        delivered = decodeFrames(instance, out, toDecode, ok);
        instance.nextFrame += delivered;
        if (delivered < toDecode)
        {
            // The position is unknown after a shortfall; -1 matches no frame that reaches the
            // comparison above, so the next decoding call seeks.
            instance.nextFrame = -1;
            ok = false;
        }
    }
    std::fill(out.left + delivered, out.left + count, 0u);
    std::fill(out.right + delivered, out.right + count, 0u);
    return ok;
}
} // namespace quellor
