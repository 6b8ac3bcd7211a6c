/*
 * Exercises variable-speed resampling with linear interpolation and a high-pass filter for low
 * speeds, forward, in reverse and at standstill. Resampler joins a source, a kernel and a
 * converter; render asks for one block and play for a run of adjoining ones. Results are held
 * against exact values, a second kernel set up differently, outside tools or recorded digests.
 * Filter history carries over from block to block, so compared kernels must get matching sequences
 * of calls. In the notes, h is the speed relative to the file's natural rate: speed * 44100 /
 * sourceRate.
 */
#include "audioengine/resampling/LinSRCHelper.h"
#include "audioengine/resampling/LowSpeedHighPass.h"
#include "audioengine/resampling/SampleRateConverter.h"
#include "foundation/allocation/AllocationHeader.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/audioengine/support/StereoSignal.h"
#include "tests/support/RecordedDigests.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

using namespace vexolin::audioengine;

namespace
{
// A kernel sized like a live resampler's, reading one source through one converter.
struct Resampler
{
    Resampler(const Interleaved& samples, float sourceRate, int maxBlock = 2000, double maxRate = 256)
        : source(samples), kernel(createDefaultResampler(maxBlock, maxRate)), converter(kernel.get())
    {
        // The last argument is the output rate. At speed 0.5 a 22050 Hz file gives h = 0.5 * 44100
        // / 22050 = 1, a 44100 Hz file h = 0.5.
        converter.setInputReader(&source, sourceRate, 44100.0f);
    }

    StereoOutput render(double position, double speed, int count, bool jump = false)
    {
        // position and speed count source frames, so a negative speed reads backwards. jump goes
        // straight to the converter; play sets it for its first block only.
        StereoOutput out(count);
        converter.process(position, speed, 1.0, out.left.data(), out.right.data(), count, jump);
        return out;
    }

    // Consecutive blocks from position on, as playback asks for them.
    StereoOutput play(double position, double speed, int blocks, int blockSize)
    {
        StereoOutput out(blocks * blockSize);
        // Each block's position is computed from the start and not summed up, so rounding does not
        // build up: at speed 0.3 with blocks of 64, block 2 starts 38.4 frames in.
        for (int b = 0; b < blocks; ++b)
            converter.process(position + b * blockSize * speed, speed, 1.0, out.left.data() + b * blockSize,
                              out.right.data() + b * blockSize, blockSize, b == 0);
        return out;
    }

    // The order of these members matters: the converter is built from the kernel's raw pointer and
    // reads through the source's address, so both must be constructed before it and destroyed
    // after it.
    InterleavedSource source;
    std::unique_ptr<ISRCImpl> kernel;
    SampleRateConverter converter;
};

// Left holds the sample's own index, right its negation.
Interleaved ramp(int frames)
{
    Interleaved samples;
    // Floats hold whole numbers of this size exactly, so tests on a ramp can compare for equality.
    for (int i = 0; i < frames; ++i)
        samples.insert(samples.end(), {static_cast<float>(i), -static_cast<float>(i)});
    return samples;
}

const Interleaved& pinkNoise()
{
    // Made once per process, so all kernels in a comparison read the very same samples.
    static const Interleaved noise = soxSignal(5.0, {"pinknoise"}, {"vol", "0.5"});
    return noise;
}

std::string decimal(double value)
{
    std::ostringstream text;
    // 17 significant digits carry a double through text and back unchanged, so the outside tools
    // work with exactly the values used here.
    text << std::setprecision(17) << value;
    return text.str();
}
} // namespace

TEST(LinearResampling, StandstillGivesSilenceAndClearsTheFilter)
{
    Resampler used(pinkNoise(), 44100.0f);
    // Speed 0.3 is in the fully filtered range, so these blocks leave history in the filter for
    // the standstill to clear.
    used.play(100.0, 0.3, 20, 64);
    const auto stopped = used.render(500.0, 0.0, 64);
    EXPECT_EQ(stopped.left, std::vector<float>(64, 0.0f));
    EXPECT_EQ(stopped.right, std::vector<float>(64, 0.0f));

    Resampler fresh(pinkNoise(), 44100.0f);
    // Neither call signals a jump, so the outputs can match only if the zero-speed block removed
    // the history; leftovers would alter the first samples.
    EXPECT_EQ(used.render(700.5, 0.3, 64).left, fresh.render(700.5, 0.3, 64).left);
}

TEST(LinearResampling, RatesOf256OrMoreGiveSilenceAndPositionTheSourceAtTheBlockStart)
{
    Resampler resampler(ramp(1000), 44100.0f);
    const auto out = resampler.render(500.25, 300.0, 32);
    EXPECT_EQ(out.left, std::vector<float>(32, 0.0f));
    // Even a silent block moves the source, to the whole frame at or before 500.25.
    EXPECT_EQ(resampler.source.getNextReadPosition(), 500);
}

TEST(LinearResampling, UnitSpeedAtAnIntegralPositionCopiesTheSource)
{
    Resampler resampler(ramp(5000), 44100.0f);
    const auto forward = resampler.render(1234.0, 1.0, 100, true);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(forward.left[i], 1234.0f + i) << i;

    // A reverse block delivers the frames before its position: from 1000 the first sample is 999,
    // not 1000.
    const auto backward = resampler.render(1000.0, -1.0, 4, true);
    EXPECT_EQ(backward.left, (std::vector<float>{999, 998, 997, 996}));
    EXPECT_EQ(backward.right, (std::vector<float>{-999, -998, -997, -996}));
}

// The blend is judged against the two ends it mixes: a kernel whose ratio puts h at 1 (dry) and
// one whose ratio was never set (rateRatio 0, so fully filtered at any speed).
TEST(LinearResampling, HalfSpeedAtTheFileRateMixesAQuarterDryWithThreeQuartersFiltered)
{
    Resampler blended(pinkNoise(), 44100.0f); // h = 0.5
    Resampler dry(pinkNoise(), 22050.0f);     // h = 1
    InterleavedSource source(pinkNoise());
    const auto unset = createDefaultResampler(2000, 256);
    for (int block = 0; block < 50; ++block)
    {
        // 64 outputs at half speed use 32 source frames. All three kernels get the same block in
        // each round, since the filtered and mixed outputs depend on what went before.
        const double position = 10.25 + block * 32.0;
        StereoOutput filtered(64);
        unset->process(&source, position, 0.5, 1.0, filtered.left.data(), filtered.right.data(), 64, false);
        const auto mixed = blended.render(position, 0.5, 64);
        const auto unfiltered = dry.render(position, 0.5, 64);
        // A quarter dry fits a blend that rises linearly from h = 0.4 to h = 0.8: (0.5 - 0.4) /
        // 0.4 = 0.25.
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR(mixed.right[i], 0.25f * unfiltered.right[i] + 0.75f * filtered.right[i], 1e-6f)
                << block << ":" << i;
    }
}

TEST(LinearResampling, DoubleSpeedOnAHalfRateFileIsUnfiltered)
{
    Resampler resampler(ramp(5000), 22050.0f); // h = 4
    const auto out = resampler.render(100.0, 2.0, 64, true);
    // Whole positions need no interpolation, so the ramp comes back exactly; any share of
    // high-pass filtering would pull these values off it.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out.left[i], 100.0f + 2 * i) << i;
}

TEST(LinearResampling, AKernelWhoseRatioWasNeverSetFiltersFully)
{
    InterleavedSource source(pinkNoise());
    const auto unset = createDefaultResampler(2000, 256);
    Resampler atFileRate(pinkNoise(), 44100.0f); // h = 1: unfiltered
    StereoOutput filtered(512);
    unset->process(&source, 300.0, 1.0, 1.0, filtered.left.data(), filtered.right.data(), 512, true);
    // Unit speed from a whole position yields the raw source samples, which serve as input for the
    // filter run by hand below.
    const auto copied = atFileRate.render(300.0, 1.0, 512, true);

    std::vector<float> left = copied.left, right = copied.right;
    // A new filter has no history, just like the kernel that has not rendered before, so the
    // outputs can be compared bit for bit.
    LowSpeedHighPass highPass;
    highPass.process(left.data(), right.data(), 512, 0.0f);
    EXPECT_EQ(filtered.left, left);
    EXPECT_EQ(filtered.right, right);
}

// Random positions and speeds, forward and reverse, against a plain-Python reading of the rule.
TEST(LinearResampling, InterpolationMatchesThePythonOracle)
{
    const Interleaved& noise = pinkNoise();
    Resampler resampler(noise, 4410.0f); // rateRatio 10: unfiltered from speed 0.08 on
    std::mt19937 random(7);
    // Negative positions bring in reads before the first sample. The lowest speed, 0.1, gives h =
    // 1, so no case is filtered and pure interpolation is tested.
    std::uniform_real_distribution<double> position(-50.0, 60000.0), speed(0.1, 12.0);
    std::ofstream cases(homeFile("cases.txt"));
    std::vector<float> produced;
    for (int c = 0; c < 24; ++c)
    {
        const double p = position(random);
        const double r = c % 2 == 0 ? speed(random) : -speed(random);
        cases << decimal(p) << " " << decimal(r) << " 97\n";
        const auto out = resampler.render(p, r, 97, c == 0);
        for (int i = 0; i < 97; ++i)
            produced.insert(produced.end(), {out.left[i], out.right[i]});
    }
    // Closing flushes the cases to disk; the script could otherwise read a truncated list.
    cases.close();
    writeInterleaved(homeFile("source.raw"), noise);

    std::istringstream oracle(runTool(
        "python3", {std::string(VANTRELLE_TEST_SOURCE_DIR) + "/audioengine/resampling/linear_interpolation_oracle.py",
                    homeFile("source.raw"), homeFile("cases.txt")}));
    double expected = 0.0;
    std::size_t index = 0;
    // The script must print left then right for each frame, in case order. Sample 200 in a message
    // is frame 6 of case 2, as each case has 97 frames.
    for (; oracle >> expected; ++index)
    {
        ASSERT_LT(index, produced.size());
        ASSERT_NEAR(produced[index], expected, 1e-6) << "sample " << index / 2;
    }
    // The loop ends at the first thing that is not a number, so this catches empty or short output
    // that would otherwise pass.
    EXPECT_EQ(index, produced.size());
}

// Below h = 0.4 the output is the unfiltered output run through the biquad; sox runs the same
// coefficients (as floats) on a second kernel's unfiltered output.
TEST(LinearResampling, FullyFilteredOutputMatchesSoxBiquad)
{
    Resampler filtered(pinkNoise(), 44100.0f); // speed 0.3: h = 0.3
    Resampler unfiltered(pinkNoise(), 11025.0f); // h = 1.2
    constexpr int blocks = 1400;
    const auto out = filtered.play(0.25, 0.3, blocks, 64).interleaved();
    writeInterleaved(homeFile("unfiltered.raw"), unfiltered.play(0.25, 0.3, blocks, 64).interleaved());

    const auto k = LowSpeedHighPass::coefficients();
    const auto text = [](float value) { return decimal(value); };
    // sox expects b0 b1 b2 a0 a1 a2 and subtracts the feedback terms, so c1 and c2 go in negated.
    // b0 is passed twice because the outer two numerator coefficients are equal.
    const auto reference =
        referenceFloats("sox", {"-t", "f32", "-r", "44100", "-c", "2", homeFile("unfiltered.raw"), "-t", "f32", "-",
                                "biquad", text(k.b0), text(k.b1), text(k.b0), "1", text(-k.c1), text(-k.c2)});
    // Has to be fatal, since the loop below indexes reference by the length of out.
    ASSERT_EQ(reference.size(), out.size());
    double maximum = 0.0, squares = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double difference = std::abs(double(out[i]) - reference[i]);
        maximum = std::max(maximum, difference);
        squares += difference * difference;
    }
    // The peak limit allows single larger deviations; the tighter root-mean-square limit catches a
    // small error that persists through the run.
    EXPECT_LT(maximum, 5e-4);
    EXPECT_LT(std::sqrt(squares / out.size()), 1e-4);
}

// A 384 kHz file with its key raised 1300 cents plays at 18.45 source samples per output sample:
// 2000 outputs need about 36900 samples of a kernel made for rate 16 (32008 samples).
TEST(LinearResampling, ReadsLargerThanTheWorkBufferGiveWhatALargerBufferGives)
{
    Resampler small(pinkNoise(), 384000.0f, 2000, 16);
    Resampler large(pinkNoise(), 384000.0f, 2000, 32);
    for (const double speed : {18.45, -18.45})
    {
        // Four reverse calls cover 4 * 2000 * 18.45 = 147600 frames, so starting at 200000.5 keeps
        // them clear of the beginning of the data.
        const double start = speed > 0 ? 0.5 : 200000.5;
        for (int call = 0; call < 4; ++call)
        {
            const double position = start + call * 2000 * speed;
            const auto expected = large.render(position, speed, 2000, call == 0);
            const auto served = small.render(position, speed, 2000, call == 0);
            ASSERT_EQ(served.left, expected.left) << speed << " call " << call;
            ASSERT_EQ(served.right, expected.right) << speed << " call " << call;
        }
    }
}

TEST(LinearResampling, SteadyBlocksAllocateNothing)
{
    Resampler resampler(pinkNoise(), 44100.0f);
    // Output memory is taken before the counter is read, and the loop calls the converter directly
    // because render would allocate a new output each time.
    StereoOutput out(64);
    double position = 0.0;
    const auto before = allocation::allocationsOnThisThread();
    for (int block = 0; block < 1000; ++block)
    {
        // Alternating speeds take turns between the blended path (h = 0.5) and the unfiltered,
        // interpolating one (h = 1.0001), so neither may allocate, nor the switch between them.
        const double speed = block % 2 == 0 ? 0.5 : 1.0001;
        resampler.converter.process(position, speed, 1.0, out.left.data(), out.right.data(), 64, false);
        position += 64 * speed;
    }
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
}

// The converter's samples kept bit for bit, as playback reads them in blocks of 64: the MD5 of both
// channels per speed and start, over noise of the test's own (so that no tool's version enters).
TEST(LinearResampling, PlaybackKeepsItsSamplesBitForBit)
{
    Interleaved noise;
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same everywhere; read as
    // signed and scaled by 2^-31, the values lie between -1 and 1.
    std::uint32_t state = 20261216;
    for (int i = 0; i < 2 * 200000; ++i)
        noise.push_back(static_cast<float>(static_cast<std::int32_t>(state = state * 1664525u + 1013904223u)) * 0x1p-31f);
    const struct
    {
        double position, speed;
        const char* digest;
    } cases[] = {
        {1000.0, 1.0, "9e3922ee27a15f31852ea60c8714afe2"},
        {1000.37, 1.0, "876166db63b5a483d7d8ba54372b3f90"},
        {131071.9999, 1.0, "5f1af90eea099e37398b5fc464b337f5"},
        {5000.25, 0.5, "bad0b4f52819c9e2d1a96df68bbfb744"},
        {777.7, 1.0001, "27d2bcb08279673718195a1aeece4c7f"},
        {300.1, 2.0, "805ec92491e5851ab298f1a18a867613"},
        {150000.3, -0.7, "8a91e246d43b7dc42fa1d1c4f5d76b30"},
        {90000.0, -1.0, "459dde911bc8cd7f380d473b276fdb6b"},
        {60000.5, -1.0, "28165c91c61b1252512b94313d0bda0e"},
        {12.9, 3.3, "41a41f52fb11cac28bf53d968c50a33e"},
        {0.0, 0.25, "fd5f968cbc2b7bb3428aca39de56238c"},
    };
    for (const auto& c : cases)
    {
        // A new kernel per case keeps filter history out of the next digest. The rate limit of 4
        // covers the fastest case, 3.3.
        Resampler resampler(noise, 44100.0f, 64, 4.0);
        const StereoOutput out = resampler.play(c.position, c.speed, 300, 64);
        juce::MemoryOutputStream bytes;
        // The digest covers the whole left channel followed by the whole right one, not
        // interleaved frames; changing that order changes all digests.
        bytes.write(out.left.data(), out.left.size() * sizeof(float));
        bytes.write(out.right.data(), out.right.size() * sizeof(float));
        const std::string digest = juce::MD5(bytes.getMemoryBlock()).toHexString().toStdString();
        if (recordedDigestsApply)
            EXPECT_EQ(digest, c.digest) << "position " << decimal(c.position) << ", speed " << c.speed;
    }
}
