/*
 * Builds two kernels of the same kind and size, then a converter over each through a raw pointer.
 * The kernels must stay declared before the converters in the class, because the converters'
 * initialisers read them.
 */
#include "audioengine/resampling/StereoResampler.h"

#include "audioengine/graph/EngineGlobals.h"

#include <algorithm>

namespace vexolin::audioengine
{
namespace
{
std::unique_ptr<ISRCImpl> makeKernel(bool alternateKernel, double maxRate)
{
    // The size is fixed at construction: an engine block of 512 gives 2000, one of 4096 gives
    // 4096.
    const int maxBlock = std::max(getEngineBlockSize(), 2000);
    return alternateKernel ? createAlternateResampler(maxBlock, maxRate) : createDefaultResampler(maxBlock, maxRate);
}
} // namespace

// Members are destroyed in reverse order: second converter, first converter, second kernel, first.
StereoResampler::StereoResampler(bool alternateKernel, double maxRate)
    : firstKernel(makeKernel(alternateKernel, maxRate)),
      secondKernel(makeKernel(alternateKernel, maxRate)),
      firstConverter(std::make_unique<SampleRateConverter>(firstKernel.get())),
      secondConverter(std::make_unique<SampleRateConverter>(secondKernel.get()))
{
}

std::unique_ptr<StereoResampler> StereoResampler::create(bool alternateKernel, double maxRate)
{
    return std::make_unique<StereoResampler>(alternateKernel, maxRate);
}
} // namespace vexolin::audioengine
