#pragma once

#include "plugins/codec_au/CompandingCurves.h"
#include "plugins/common/PcmFrameDecoderBase.h"

namespace quellor
{
// The A-law/mu-law decoder plug-in: accepts "ALAW" or "ULAW" for 8-bit companded frames and
// writes float32 samples through the law's table.
class AUDecoder : public PcmFrameDecoderBase
{
public:
    const wchar_t* getDescription() override { return L"AU decoder plugin by Zembra"; }

protected:
    std::unique_ptr<DecoderInstance> createInstance(const char* codec, unsigned codecLength) const override;
    bool acceptFormat(DecoderInstance& instance) const override;
    void convertFrames(const DecoderInstance& instance, const std::uint8_t* frames, int frameCount,
                       SampleSlots out) const override;
};
} // namespace quellor
