/*
 * Converts a source at a variable speed. By the rate, process chooses silence, a plain copy or
 * linear interpolation, and except at rate 0 passes the result to filter. Copying and
 * interpolating both fill the work buffer through read, which also moves the source, and split
 * calls too long for it. Positions come from the caller each time; the rate ratio and the
 * high-pass state carry over between calls.
 */
#include "audioengine/resampling/LinSRCHelper.h"

#include <algorithm>
#include <cmath>

namespace vexolin::audioengine
{
namespace
{
constexpr double silentRate = 256.0;

void clearOutputs(float* const out[2], int count)
{
    for (int channel = 0; channel < 2; ++channel)
        std::fill_n(out[channel], count, 0.0f);
}

std::int64_t firstSample(double position)
{
    // A plain cast would round towards zero and turn -0.5 into 0 instead of -1.
    return static_cast<std::int64_t>(std::floor(position));
}

// std::floor's value without its library call, for positions well inside the int64 range.
std::int64_t floorOf(double x)
{
    // The cast rounds towards zero, so negative fractions need the correction: -1.25 becomes -1,
    // which is above x, so the result is -2.
    const auto truncated = static_cast<std::int64_t>(x);
    return static_cast<double>(truncated) > x ? truncated - 1 : truncated;
}

// Whether a + b is exact in double: the rounding error of the sum (Knuth's two-sum) is zero.
bool addsExactly(double a, double b)
{
    // This depends on strict floating-point evaluation: if the terms were simplified
    // algebraically, the test would hold for all finite input.
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return (a - aPart) + (b - bPart) == 0.0;
}

// The value fraction of the way from sample[0] to sample[1]; the step is taken in float.
float interpolated(const float* sample, double fraction)
{
    // sample[1] is read even when fraction is 0, so the buffer must hold one sample past the last
    // index. From 0.2 to 0.6 a fraction of 0.25 gives 0.3.
    return static_cast<float>(sample[0] + fraction * (sample[1] - sample[0]));
}

void interpolateAtFraction(const float* samples, double fraction, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = interpolated(samples + i, fraction);
}

void positionSource(juce::PositionableAudioSource* source, std::int64_t start)
{
    // Seeks only when the source is elsewhere, so reads that follow on from each other run without
    // a seek.
    if (source != nullptr && source->getNextReadPosition() != start)
        source->setNextReadPosition(start);
}
} // namespace

LinSRCHelper::LinSRCHelper(int maxBlock, double maxRate)
    : work(2, static_cast<int>(maxBlock * maxRate) + 8)
{
    work.clear();
}

void LinSRCHelper::setRatio(float sourceRate, float targetRate)
{
    // Going from 44100 to 48000 gives about 1.088. The source rate must not be 0.
    rateRatio = static_cast<double>(targetRate) / static_cast<double>(sourceRate);
}

void LinSRCHelper::process(juce::PositionableAudioSource* source, double position, double rate,
                           double, float* left, float* right, int count, bool reset)
{
    const Outputs out{left, right};
    const double speedMagnitude = std::abs(rate);
    if (speedMagnitude >= silentRate)
    {
        clearOutputs(out, count);
        // The source still follows the motion, to the lower end of the skipped span in either
        // direction.
        positionSource(source, firstSample(std::min(position, position + count * rate)));
    }
    else if (rate == 0.0)
    {
        // At standstill the source is neither read nor moved, and clearing the filter keeps old
        // sound from ringing into the restart.
        clearOutputs(out, count);
        highPass.clear();
        return;
    }
    else if (speedMagnitude == 1.0 && std::abs(position - std::round(position)) < 1e-6)
        copy(source, position, rate, out, count);
    else
        interpolate(source, position, rate, out, count);
    filter(out, count, speedMagnitude, reset);
}

// Unit speed at an integral position copies; backwards the first output is the sample just
// before position.
void LinSRCHelper::copy(juce::PositionableAudioSource* source, double position, double rate,
                        Outputs out, int count)
{
    // Backwards from position 10 with 4 outputs, start is 6 and the outputs are samples 9, 8, 7,
    // 6.
    const std::int64_t start = firstSample(std::min(position, position + count * rate));
    // Two less than the buffer, because each read below takes length + 2 samples.
    const int piece = work.getNumSamples() - 2;
    for (int first = 0; first < count; first += piece)
    {
        const int length = std::min(piece, count - first);
        // Backwards, the pieces run from the top of the span down: 10 outputs in pieces of 4 begin
        // at start + 6, start + 2 and start.
        if (rate > 0.0)
            read(source, start + first, length + 2);
        else
            read(source, start + count - first - length, length + 2);
        for (int channel = 0; channel < 2; ++channel)
        {
            const float* s = work.getReadPointer(channel);
            float* o = out[channel] + first;
            if (rate > 0.0)
                std::copy_n(s, length, o);
            else
                std::reverse_copy(s, s + length, o);
        }
    }
}

void LinSRCHelper::interpolate(juce::PositionableAudioSource* source, double position,
                               double rate, Outputs out, int count)
{
    const double speedMagnitude = std::abs(rate);
    // The rounded-up distance bounds the gap between the lowest and highest index; the 2 adds the
    // highest sample itself and its right neighbour. Position 10.5 at rate -1.5 for 3 outputs
    // starts at 6 and needs 7 samples, up to 12.
    const double need = std::ceil(count * speedMagnitude) + 2.0;
    if (need <= work.getNumSamples())
    {
        const std::int64_t start = firstSample(std::min(position, position + count * rate));
        read(source, start, static_cast<int>(need));
        interpolateRange(position, rate, 0, count, start, out);
        return;
    }
    // Each piece reads exactly the span its outputs touch; its width stays within the buffer.
    const int piece = std::max(1, static_cast<int>((work.getNumSamples() - 3) / speedMagnitude));
    // A piece has at least one output, so the loop advances even when one step is longer than the
    // buffer; a single output needs just two samples.
    for (int first = 0; first < count; first += piece)
    {
        const int last = std::min(count, first + piece);
        // Positions are computed from the start of the call, not added up piece by piece, so
        // splitting does not change the output.
        const double from = position + first * rate;
        const double to = position + (last - 1) * rate;
        const std::int64_t start = firstSample(std::min(from, to));
        // From 3.2 to 7.9 this reads 7 - 3 + 2 = 6 samples, 3 to 8, including the right neighbour
        // of the last.
        read(source, start, static_cast<int>(firstSample(std::max(from, to)) - start + 2));
        interpolateRange(position, rate, first, last, start, out);
    }
}

void LinSRCHelper::interpolateRange(double position, double rate, int first, int last,
                                    std::int64_t start, Outputs out) const
{
    const float* const s[2] = {work.getReadPointer(0), work.getReadPointer(1)};
    if (rate == 1.0 && position >= 0.0 && addsExactly(position, last - 1))
    {
        // Every position + i is exact, so every output lies the same fraction past its sample.
        const std::int64_t index = floorOf(position) + first - start;
        const double fraction = position - std::floor(position);
        for (int channel = 0; channel < 2; ++channel)
            interpolateAtFraction(s[channel] + index, fraction, out[channel] + first, last - first);
        return;
    }
    for (int i = first; i < last; ++i)
    {
        // Multiplying by i keeps rounding errors from building up over the block.
        const double x = position + i * rate;
        const std::int64_t k = floorOf(x);
        const double fraction = x - static_cast<double>(k);
        for (int channel = 0; channel < 2; ++channel)
            out[channel][i] = interpolated(s[channel] + (k - start), fraction);
    }
}

void LinSRCHelper::read(juce::PositionableAudioSource* source, std::int64_t start, int count)
{
    if (source == nullptr)
    {
        // A missing source reads as silence.
        work.clear(0, count);
        return;
    }
    positionSource(source, start);
    source->getNextAudioBlock(juce::AudioSourceChannelInfo(&work, 0, count));
}

void LinSRCHelper::filter(Outputs out, int count, double speedMagnitude, bool reset)
{
    // After a jump the filter's history belongs to other audio, so it goes before filtering.
    if (reset)
        highPass.clear();
    const double h = rateRatio * speedMagnitude;
    if (h >= 0.8)
    {
        // Cleared while unused, so that filtering later starts without old history.
        highPass.clear();
        return;
    }
    // An h of 0.5 gives a dry weight of 0.25. The weight nears 1 as h approaches 0.8, so the
    // change to unfiltered output makes no step.
    const float dryWeight = h < 0.4 ? 0.0f : static_cast<float>((h - 0.4) * 2.5);
    highPass.process(out[0], out[1], count, dryWeight);
}
} // namespace vexolin::audioengine
