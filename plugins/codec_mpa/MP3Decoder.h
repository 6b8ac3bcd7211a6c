#pragma once

#include "plugins/codec_mpa/LayerDecoder.h"
#include "plugins/common/DecoderPluginBase.h"

namespace quellor
{
// The MPEG audio decoder plug-in: accepts "MP3" plus the stream's first frame header, reads one
// frame per packet from its container and writes float32 samples.
class MP3Decoder : public DecoderPluginBase
{
public:
    explicit MP3Decoder(vosk::LayerDecoderFactory layerDecoders = vosk::createLayerDecoder)
        : layerDecoders(layerDecoders)
    {
    }

    const wchar_t* getDescription() override { return L"MP3 decoder plugin by Zembra"; }

protected:
    std::unique_ptr<DecoderInstance> createInstance(const char* codec, unsigned codecLength) const override;
    bool acceptFormat(DecoderInstance& instance) const override;
    int prerollPackets() const override { return 9; }
    bool resultWithoutFrames() const override { return false; }
    void restart(DecoderInstance& instance, int framesToDrop) const override;
    int decodeFrames(DecoderInstance& instance, SampleSlots out, int count, bool& ok) const override;

private:
    const vosk::LayerDecoderFactory layerDecoders;
};
} // namespace quellor
