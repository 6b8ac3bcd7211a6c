#pragma once

#include "plugins/common/ContainerHandle.h"
#include "plugins/common/DecoderPlugin.h"

#include <cstdint>

namespace quellor
{
// One opened track: a prepared container and the decoder bound to its stream.
class AudioTrack
{
public:
    // Takes over the handle's content; reads the decoder's output format.
    AudioTrack(ContainerHandle& opened, DecoderPlugin* decoder, void* decoderInstance);
    // Destroys the decoder instance, then closes the container and deletes its cache.
    virtual ~AudioTrack();
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    // Writes frameCount float samples from firstFrame to channels[0] and channels[1] (either may
    // be null, see DecodeTarget); false when the decoder reported a failure.
    bool read(float** channels, std::int64_t firstFrame, int frameCount);

    const StreamFormat& getFormat() const { return format; }

private:
    ContainerHandle handle;
    DecoderPlugin* decoder;
    void* decoderInstance;
    StreamFormat format;
};
} // namespace quellor
