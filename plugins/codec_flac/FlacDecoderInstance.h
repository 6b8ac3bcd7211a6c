#pragma once

#include "plugins/common/DecoderPluginBase.h"

#include <FLAC/stream_decoder.h>

#include <array>
#include <cstdint>

namespace quellor
{
// "fLaC", a block header and the 34 bytes of STREAMINFO: all that libFLAC needs before the frames.
constexpr unsigned flacStreamInfoDescriptionSize = 42;

// One FLAC stream being decoded: libFLAC, the metadata it is served first, and the decoded block
// held for delivery.
struct FlacDecoderInstance : DecoderInstance
{
    FlacDecoderInstance() = default;
    FlacDecoderInstance(const FlacDecoderInstance&) = delete;
    FlacDecoderInstance& operator=(const FlacDecoderInstance&) = delete;
    ~FlacDecoderInstance() override;

    FLAC__StreamDecoder* frameDecoder = nullptr;
    std::array<std::uint8_t, flacStreamInfoDescriptionSize> metadata{};
    unsigned metadataCursor = 0; // next metadata byte to serve
    unsigned blockSize = 0; // frames in the held block; 0: none held
    unsigned blockIndex = 0; // next frame of the block to deliver
    const FLAC__int32* left = nullptr; // right-justified samples
    const FLAC__int32* right = nullptr;
    bool frameFailed = false; // libFLAC reported an error while decoding the frame
    int framesToSkip = 0; // after a seek: decoded frames before the one asked for
    int silentFrames = 0; // after a seek before the first indexed frame: frames before it
};
} // namespace quellor
