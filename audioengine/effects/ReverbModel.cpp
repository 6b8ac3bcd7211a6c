/*
 * Turns a stereo input into a reverb tail and mixes it with the dry signal. Each chunk is summed
 * to mono into the pre-delay, whose output feeds both channels' combs in parallel; their sum then
 * runs through the all-passes in series. The setters store base values, and update derives from
 * them the wet gain, the input gain and the copies each comb holds. prepare must come before
 * setPreDelay and process, because it sizes the delay lines and scratch buffers.
 */
#include "audioengine/effects/ReverbModel.h"

#include <algorithm>
#include <bit>

namespace vexolin::audioengine
{
namespace
{
constexpr int combTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int allPassTuning[] = {556, 441, 341, 225};
constexpr int stereoSpread = 23;
constexpr float allPassFeedback = 0.5f;
constexpr float wetScale = 1.5f;
constexpr float roomScale = 0.28f;
constexpr float roomOffset = 0.7f;
constexpr float fixedGain = 0.015f;
constexpr float freezeMode = 0.5f;
constexpr float antiDenormal = 1e-20f;
constexpr double tailEnergyFloor = 1e-8;
constexpr float wetFloor = 0.0001f;
} // namespace

// ringSize must be a power of two, since the mask replaces a modulo. The counter may then overflow
// freely: its wrap lands on the same ring position.
void ReverbModel::DelayLine::resize(int delayLength, std::uint32_t ringSize)
{
    length = delayLength;
    samples.assign(ringSize, 0.0f);
    mask = ringSize - 1;
    counter = 0;
}

namespace
{
// Twice the largest power of two not above the length: room for the delay and the write.
std::uint32_t tunedRingSize(int length)
{
    // A length of 1116 gives 1024 * 2 = 2048 and 225 gives 128 * 2 = 256, so the ring is longer
    // than the delay.
    return std::bit_floor(static_cast<std::uint32_t>(length)) * 2;
}
} // namespace

ReverbModel::ReverbModel(int rate) : sampleRate(rate)
{
}

void ReverbModel::prepare(int blockSize)
{
    if (prepared)
        return;
    for (int i = 0; i < combCount; ++i)
    {
        combsL[i].line.resize(combTuning[i], tunedRingSize(combTuning[i]));
        // The right channel's lines are 23 samples longer than the left's, so the same mono feed
        // yields two different tails.
        combsR[i].line.resize(combTuning[i] + stereoSpread, tunedRingSize(combTuning[i] + stereoSpread));
    }
    for (int i = 0; i < allPassCount; ++i)
    {
        allPassL[i].resize(allPassTuning[i], tunedRingSize(allPassTuning[i]));
        allPassR[i].resize(allPassTuning[i] + stereoSpread, tunedRingSize(allPassTuning[i] + stereoSpread));
    }
    wet = 0.6666667f * wetScale;
    roomSize = 0.728f;
    dry = 1.0f;
    damp = 0.2f;
    width = 1.0f;
    mode = 0.0f;
    update();
    // Room for 0.1 s: at 44100 Hz that is 4410 samples, and twice that rounds up to a ring of
    // 16384. The delay itself stays at 0.1 s until setPreDelay shortens it.
    const int longest = static_cast<int>(sampleRate * 0.1);
    preDelayLine.resize(longest, std::bit_ceil(static_cast<std::uint32_t>(std::max(2 * longest, 1))));
    // The scratch buffers fix the chunk size; process splits longer blocks to fit them.
    delayed.assign(blockSize, 0.0f);
    accumulatorL.assign(blockSize, 0.0f);
    accumulatorR.assign(blockSize, 0.0f);
    mute();
    prepared = true;
}

void ReverbModel::mute()
{
    if (mode >= freezeMode)
        return;
    for (int i = 0; i < combCount; ++i)
        for (Comb* comb : {&combsL[i], &combsR[i]})
        {
            std::fill(comb->line.samples.begin(), comb->line.samples.end(), 0.0f);
            comb->store = 0.0f;
        }
    for (int i = 0; i < allPassCount; ++i)
        for (DelayLine* line : {&allPassL[i], &allPassR[i]})
            std::fill(line->samples.begin(), line->samples.end(), 0.0f);
    std::fill(preDelayLine.samples.begin(), preDelayLine.samples.end(), 0.0f);
}

void ReverbModel::setRoomSize(float value)
{
    // Maps 0 ... 1 to a comb feedback of 0.7 ... 0.98, so 0.5 gives 0.84. Staying below 1 is what
    // lets the tail decay.
    roomSize = value * roomScale + roomOffset;
    update();
}

float ReverbModel::getRoomSize() const
{
    // The factor is 1 / 0.28, undoing roomScale.
    return (roomSize - roomOffset) * 3.5714285f;
}

void ReverbModel::setWet(float value)
{
    wet = wetScale * value;
    update();
}

float ReverbModel::getWet() const
{
    return wet * 0.6666667f;
}

void ReverbModel::setDry(float value)
{
    dry = value;
}

float ReverbModel::getDry() const
{
    return dry;
}

void ReverbModel::setPreDelay(double seconds)
{
    // The mask is the furthest a ring can be read back. A delay of 0.02 s at 44100 Hz becomes 882
    // samples.
    preDelayLine.length = std::min(static_cast<int>(sampleRate * seconds), static_cast<int>(preDelayLine.mask));
}

void ReverbModel::setMode(float value)
{
    mode = value;
    update();
}

void ReverbModel::update()
{
    wet1 = wet * (width + 1.0f) / 2.0f;
    wet2 = wet * (1.0f - width) / 2.0f;
    // Frozen combs feed back at full level without damping and the input gain is 0, so the tail
    // neither fades nor takes in sound.
    const bool frozen = mode >= freezeMode;
    feedback = frozen ? 1.0f : roomSize;
    damping = frozen ? 0.0f : damp;
    gain = frozen ? 0.0f : fixedGain;
    for (int i = 0; i < combCount; ++i)
        for (Comb* comb : {&combsL[i], &combsR[i]})
        {
            comb->feedback = feedback;
            comb->damp1 = damping;
            comb->damp2 = 1.0f - damping;
        }
}

bool ReverbModel::process(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    double energy = 0.0;
    const int chunk = static_cast<int>(delayed.size());
    for (int done = 0; done < n && chunk > 0; done += chunk)
        processChunk(inL + done, inR + done, outL + done, outR + done, std::min(chunk, n - done), energy);
    // energy / (4n) is the mean square of the two channels' average: both at a steady 0.0001 give
    // 1e-8, right at the floor. An empty block counts as decayed.
    return (n > 0 ? energy / (4.0 * n) : 0.0) < tailEnergyFloor || wet1 < wetFloor;
}

void ReverbModel::processChunk(const float* inL, const float* inR, float* outL, float* outR, int n, double& energy)
{
    for (int i = 0; i < n; ++i)
    {
        // Written before it is read, so a pre-delay of 0 would return the current sample.
        preDelayLine.current() = gain * (inL[i] + inR[i]);
        delayed[i] = preDelayLine.at(preDelayLine.length);
        ++preDelayLine.counter;
    }
    std::fill_n(accumulatorL.begin(), n, 0.0f);
    std::fill_n(accumulatorR.begin(), n, 0.0f);
    const auto runCombs = [&](Comb* combs, std::vector<float>& accumulator) {
        for (int c = 0; c < combCount; ++c)
        {
            Comb& comb = combs[c];
            for (int i = 0; i < n; ++i)
            {
                const float y = comb.line.at(comb.line.length);
                // A one-pole low-pass in the feedback loop: with damp at 0.2 it keeps 0.8 of the
                // new sample and 0.2 of the old store, so highs die faster. The tiny constant
                // keeps a fading tail out of slow denormal arithmetic.
                comb.store = y * comb.damp2 + comb.store * comb.damp1 + antiDenormal;
                comb.line.current() = delayed[i] + comb.store * comb.feedback;
                ++comb.line.counter;
                accumulator[i] += y;
            }
        }
    };
    const auto runAllPasses = [&](DelayLine* lines, std::vector<float>& accumulator) {
        for (int a = 0; a < allPassCount; ++a)
        {
            DelayLine& line = lines[a];
            for (int i = 0; i < n; ++i)
            {
                const float v = accumulator[i];
                const float b = line.at(line.length) + antiDenormal;
                line.current() = v + b * allPassFeedback;
                ++line.counter;
                // Each all-pass rewrites the accumulator in place, and the next one takes that as
                // its input.
                accumulator[i] = b - v;
            }
        }
    };
    runCombs(combsL, accumulatorL);
    runCombs(combsR, accumulatorR);
    runAllPasses(allPassL, accumulatorL);
    runAllPasses(allPassR, accumulatorR);
    for (int i = 0; i < n; ++i)
    {
        const double sum = accumulatorL[i] + accumulatorR[i];
        // Measured before the wet gain, so a low wet setting does not make a ringing tail look
        // decayed.
        energy += sum * sum;
        // Each input sample is read just before its own output is written, which is what permits
        // processing in place.
        outL[i] = inL[i] * dry + accumulatorL[i] * wet1;
        outR[i] = inR[i] * dry + accumulatorR[i] * wet1;
    }
}
} // namespace vexolin::audioengine
