#pragma once

#include "audioengine/resampling/ISRCImpl.h"
#include "audioengine/resampling/SampleRateConverter.h"

#include <memory>

namespace vexolin::audioengine
{
// The two converters a lane plays its clips through, each over a kernel of its own. A lane owns
// one and lends it to the clip it renders, which binds the first converter to its decoded-block
// cache: the mix sequencer keeps one per lane, the player sequencer one, the offline mix reader
// two (maximum rate 16).
class StereoResampler
{
public:
    static constexpr double defaultMaxRate = 256.0;

    // Kernels for max(engine block size, 2000) samples at maxRate, made by the alternate factory
    // when alternateKernel is set.
    StereoResampler(bool alternateKernel, double maxRate);
    static std::unique_ptr<StereoResampler> create(bool alternateKernel, double maxRate);

    StereoResampler(const StereoResampler&) = delete;
    StereoResampler& operator=(const StereoResampler&) = delete;

    std::unique_ptr<ISRCImpl> firstKernel;
    std::unique_ptr<ISRCImpl> secondKernel;
    std::unique_ptr<SampleRateConverter> firstConverter;
    std::unique_ptr<SampleRateConverter> secondConverter;
};
} // namespace vexolin::audioengine
