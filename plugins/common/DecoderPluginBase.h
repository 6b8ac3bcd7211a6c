#pragma once

#include "plugins/common/DecoderPlugin.h"

#include <cstdint>
#include <memory>

namespace quellor
{
// The part every decoder instance shares: the container it reads, the container's format as the
// decoder changed it, and where the previous decode call ended (-1: nowhere, so the next one seeks).
struct DecoderInstance
{
    virtual ~DecoderInstance() = default;

    ContainerPlugin* container = nullptr;
    void* containerInstance = nullptr;
    StreamFormat format = unitGainFormat();
    std::int64_t nextFrame = -1;
};

// The two output channels as 32-bit slots; right may be the same buffer as left.
struct SampleSlots
{
    std::uint32_t* left;
    std::uint32_t* right;
};

// The pattern every decoder module follows: create binds an instance to a container instance, and
// decode turns any frame range into exactly that many frames, seeking only when the range does not
// continue the previous one. Subclasses supply the codec-specific steps.
class DecoderPluginBase : public DecoderPlugin
{
public:
    void* create(AudioPluginManagerInterface* host, ContainerPlugin* container, void* containerInstance,
                 const char* codec, unsigned codecLength) final;
    void destroy(void* instance) final;
    void getOutputFormat(void* instance, StreamFormat* format) final;
    bool decode(void* instance, DecodeTarget* channels, std::int64_t firstFrame, int frameCount) final;

protected:
    // A new instance when the description is this decoder's, null (or an exception) to refuse.
    virtual std::unique_ptr<DecoderInstance> createInstance(const char* codec, unsigned codecLength) const = 0;
    // Checks and changes the container's format now in the instance; false refuses the stream.
    virtual bool acceptFormat(DecoderInstance& instance) const = 0;
    // Packets of pre-roll asked of the container's seek.
    virtual int prerollPackets() const = 0;
    // What decode returns when no frame of the range lies at or after frame 0.
    virtual bool resultWithoutFrames() const = 0;
    // Clears carried state and buffered samples after a seek; framesToDrop is what seek reported.
    virtual void restart(DecoderInstance& instance, int framesToDrop) const = 0;
    // Reads and decodes packets into the slots until count frames are delivered; returns the
    // frames delivered (fewer means a failed read or decode). Clears ok for substituted frames.
    virtual int decodeFrames(DecoderInstance& instance, SampleSlots out, int count, bool& ok) const = 0;
};
} // namespace quellor
