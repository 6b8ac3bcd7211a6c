#pragma once

#include "plugins/common/PcmFrameDecoderBase.h"

namespace quellor
{
// The PCM decoder plug-in: accepts "PCM" and turns stored integer samples of 1 to 4 bytes into
// left-justified int32, or stored float32 samples into float32, as the container's flags say.
class PcmDecoder : public PcmFrameDecoderBase
{
public:
    const wchar_t* getDescription() override { return L"PCM decoder plugin by Zembra"; }

protected:
    std::unique_ptr<DecoderInstance> createInstance(const char* codec, unsigned codecLength) const override;
    bool acceptFormat(DecoderInstance& instance) const override;
    void convertFrames(const DecoderInstance& instance, const std::uint8_t* frames, int frameCount,
                       SampleSlots out) const override;
};
} // namespace quellor
