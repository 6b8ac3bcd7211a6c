/*
 * Answers the container calls that follow open for files whose frames all have one size. The class
 * template turns the untyped instance pointer into the module's instance and forwards most calls
 * to free functions, which need no template parameters. open must have set the reader, data start,
 * format, codec and stream count before these calls. The reader's position is the state that seek
 * and read share.
 */
#pragma once

#include "plugins/common/ContainerPluginBase.h"
#include "plugins/common/PcmContainerInstance.h"

namespace quellor
{
// The slots that the PCM file containers (AIFF, SND, WAV) share; the module supplies open.
namespace pcmContainer
{
// Returns 1 when stream is a valid index and -1 otherwise; it changes nothing in the instance.
int prepareStream(const PcmContainerInstance& pcm, int stream);
// Returns null when the instance has no codec; otherwise the result is whatever the host finds.
DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, ContainerPlugin* self, PcmContainerInstance& pcm,
                             void** decoderInstance);
// Either output pointer may be null when the caller wants only the other bound.
void getByteRange(const PcmContainerInstance& pcm, std::int64_t firstFrame, std::int64_t frameCount,
                  std::uint64_t* startByte, std::uint64_t* endByte);
// Returns how many frames before the requested one the reader was placed, which the caller must
// discard after decoding.
int seek(PcmContainerInstance& pcm, std::int64_t frame, int preroll);
// With onePacket set, at most one frame is read, even into a larger buffer.
int read(PcmContainerInstance& pcm, void* buffer, unsigned size, bool onePacket);

// Logs "<prefix>: m:ss N channels N bits" for the parsed format; prefix carries no % directive.
void logDuration(AudioPluginManagerInterface* host, const wchar_t* prefix, const StreamFormat& format);
// Refuses channel counts and frame sizes that the format's 8-bit fields cannot hold.
void requireDescribableFrame(unsigned channels, unsigned bytesPerFrame, const wchar_t* text);
} // namespace pcmContainer

// Instance must be usable as a PcmContainerInstance, because its members are read here and it is
// passed by reference to the functions above.
template <typename Instance, const ContainerDescription& described>
class PcmContainerBase : public ContainerPluginBase<Instance, described>
{
    using Base = ContainerPluginBase<Instance, described>;

public:
    int getStreamCount(AudioPluginManagerInterface*, void* instance, ITag*) override
    {
        return Base::instanceOf(instance).streams;
    }
    int prepareStream(AudioPluginManagerInterface*, void* instance, int stream, bool) override
    {
        return pcmContainer::prepareStream(Base::instanceOf(instance), stream);
    }
    // The stream number is ignored: the codec belongs to the instance, so its streams would all
    // get the same kind of decoder.
    DecoderPlugin* createDecoder(AudioPluginManagerInterface* host, void* instance, int,
                                 void** decoderInstance) override
    {
        return pcmContainer::createDecoder(host, this, Base::instanceOf(instance), decoderInstance);
    }
    // Copies the format out, so later changes to the caller's structure do not affect the
    // instance.
    void getFormat(void* instance, StreamFormat* format) override { *format = Base::instanceOf(instance).format; }
    void getByteRange(void* instance, std::int64_t firstFrame, std::int64_t frameCount, std::uint64_t* startByte,
                      std::uint64_t* endByte) override
    {
        pcmContainer::getByteRange(Base::instanceOf(instance), firstFrame, frameCount, startByte, endByte);
    }
    int seek(void* instance, std::int64_t frame, int preroll) override
    {
        return pcmContainer::seek(Base::instanceOf(instance), frame, preroll);
    }
    int read(void* instance, void* buffer, unsigned size, bool onePacket) override
    {
        return pcmContainer::read(Base::instanceOf(instance), buffer, size, onePacket);
    }
};
} // namespace quellor
