#pragma once

#include "plugins/common/DecoderPluginBase.h"

namespace quellor
{
// The FLAC decoder plug-in: accepts "fLaC" and the metadata blocks from a FLAC container, decodes
// one frame per packet with libFLAC and writes the first two channels as right-justified integers,
// with a gain that brings them to full scale.
class FLACDecoder : public DecoderPluginBase
{
public:
    const wchar_t* getDescription() override { return L"FLAC decoder plugin by Zembra"; }

protected:
    std::unique_ptr<DecoderInstance> createInstance(const char* codec, unsigned codecLength) const override;
    bool acceptFormat(DecoderInstance& instance) const override;
    int prerollPackets() const override { return 0; }
    bool resultWithoutFrames() const override { return false; }
    void restart(DecoderInstance& instance, int framesToDrop) const override;
    int decodeFrames(DecoderInstance& instance, SampleSlots out, int count, bool& ok) const override;
};
} // namespace quellor
