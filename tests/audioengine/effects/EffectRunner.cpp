/*
 * Feeds a signal to the sox command line as a reference and measures how far two interleaved
 * stereo signals lie apart. The samples travel as headerless 32-bit floats, so the arguments must
 * give the format, rate and channel count themselves.
 */
#include "EffectRunner.h"

#include "../support/HostDecode.h"

#include <algorithm>
#include <cmath>

namespace vexolin::audioengine::testing
{
std::vector<float> soxEffect(const std::vector<float>& interleaved, const std::vector<std::string>& effects)
{
    juce::TemporaryFile input(".raw");
    input.getFile().replaceWithData(interleaved.data(), interleaved.size() * sizeof(float));
    std::vector<std::string> arguments{"-t", "f32", "-r", "44100", "-c", "2",
                                       input.getFile().getFullPathName().toStdString(), "-t", "f32", "-"};
    arguments.insert(arguments.end(), effects.begin(), effects.end());
    return referenceFloats("sox", arguments);
}

double maxDifferenceFrom(const std::vector<float>& a, const std::vector<float>& b, int fromFrame)
{
    double worst = 0.0;
    const std::size_t end = std::min(a.size(), b.size());
    for (std::size_t i = static_cast<std::size_t>(fromFrame) * 2; i < end; ++i)
        worst = std::max(worst, std::abs(static_cast<double>(a[i]) - b[i]));
    // With either signal empty there is nothing to compare, and 1.0 makes a small tolerance fail
    // instead of passing on no data.
    return end == 0 ? 1.0 : worst;
}
} // namespace vexolin::audioengine::testing
