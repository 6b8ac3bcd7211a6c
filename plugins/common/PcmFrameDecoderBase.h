#pragma once

#include "plugins/common/DecoderPluginBase.h"

#include <cstdint>

namespace quellor
{
// The decoders of stored sample frames (PCM, A-law/mu-law): no pre-roll and no carried state, so a
// seek is a repositioning, and each read fetches as many whole frames as a 2048-byte buffer holds.
class PcmFrameDecoderBase : public DecoderPluginBase
{
protected:
    // Channel count and frame size that the frame reading can rely on: a frame holds at least the
    // samples of the two channels that are output.
    static bool hasUsableFrames(const StreamFormat& format);

    // Converts frameCount stored frames (bytesPerFrame apart) into the slots.
    virtual void convertFrames(const DecoderInstance& instance, const std::uint8_t* frames, int frameCount,
                               SampleSlots out) const = 0;

    int prerollPackets() const override { return 0; }
    bool resultWithoutFrames() const override { return true; }
    void restart(DecoderInstance&, int) const override {}
    // A short read ends the call: the rest is silence and decode reports the failure.
    int decodeFrames(DecoderInstance& instance, SampleSlots out, int count, bool& ok) const override;
};
} // namespace quellor
