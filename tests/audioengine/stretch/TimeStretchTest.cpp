#include "audioengine/resampling/SampleRateConverter.h"
#include "audioengine/resampling/ISRCImpl.h"
#include "audioengine/stretch/TimeStretch.h"
#include "foundation/allocation/AllocationHeader.h"
#include "tests/audioengine/support/StereoSignal.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <random>
#include <set>
#include <sstream>

using namespace vexolin::audioengine;

namespace
{
// A clip's chain from the source on: converter at the file's rate, then the stretcher.
struct StretchChain
{
    explicit StretchChain(const Interleaved& samples, std::vector<beat_entry> beatList = {})
        : source(samples), kernel(createDefaultResampler(2000, 256)), converter(kernel.get()),
          beats(std::move(beatList)), stretch(&beats, false)
    {
        converter.setInputReader(&source, 44100.0f, 44100.0f);
        stretch.setInput(&converter);
        stretch.rebuildBeatGrid();
    }

    // Blocks as a clip's render asks for them: the position advances by the tempo.
    void render(StereoOutput& out, int from, int frames, double tempoRatio, int blockSize = 64, bool jump = false)
    {
        for (int done = 0; done < frames; done += blockSize)
        {
            const int count = std::min(blockSize, frames - done);
            stretch.process(position, 1.0, tempoRatio, out.left.data() + from + done,
                            out.right.data() + from + done, count, done == 0 && jump);
            position += count * std::abs(tempoRatio);
        }
    }

    StereoOutput render(int frames, double tempoRatio, int blockSize = 64)
    {
        StereoOutput out(frames);
        render(out, 0, frames, tempoRatio, blockSize);
        return out;
    }

    InterleavedSource source;
    std::unique_ptr<ISRCImpl> kernel;
    SampleRateConverter converter;
    std::vector<beat_entry> beats;
    TimeStretch stretch;
    double position = 0.0;
};

std::vector<beat_entry> beatsEvery(int period, int count)
{
    std::vector<beat_entry> beats;
    for (int i = 0; i < count; ++i)
        beats.push_back({i * period, 44100.0f * 60.0f / period});
    return beats;
}

const Interleaved& noise()
{
    static const Interleaved samples = soxSignal(4.0, {"pinknoise"}, {"vol", "0.5"});
    return samples;
}

std::string saved(const std::string& name, const Interleaved& samples)
{
    writeInterleaved(homeFile(name), samples);
    return homeFile(name);
}

std::string md5(const std::string& path)
{
    return runTool("md5sum", {path}).substr(0, 32);
}

// A sound file that aubio and sox read, from raw float samples.
std::string savedWav(const std::string& name, const Interleaved& samples)
{
    const std::string wav = homeFile(name + ".wav");
    EXPECT_TRUE(runToolQuietly("sox", {"-t", "f32", "-r", "44100", "-c", "2", saved(name + ".raw", samples), wav}));
    return wav;
}
} // namespace

TEST(TimeStretch, UnitTempoFromTheStartPassesTheInputThroughUnchanged)
{
    for (const double tempo : {1.0, -1.0})
    {
        StretchChain chain(noise());
        const auto out = chain.render(100000, tempo);
        const Interleaved input(noise().begin(), noise().begin() + 200000);
        EXPECT_TRUE(runToolQuietly("cmp", {saved("in.raw", input), saved("out.raw", out.interleaved())})) << tempo;
    }
}

TEST(TimeStretch, TheSameInputAndCallsGiveTheSameOutput)
{
    StretchChain first(noise(), beatsEvery(22050, 8));
    StretchChain second(noise(), beatsEvery(22050, 8));
    const auto a = first.render(120000, 0.8).interleaved();
    const auto b = second.render(120000, 0.8).interleaved();
    EXPECT_EQ(md5(saved("a.raw", a)), md5(saved("b.raw", b)));
    EXPECT_NE(md5(saved("a.raw", a)), md5(saved("in.raw", Interleaved(noise().begin(), noise().begin() + 240000))));
}

TEST(TimeStretch, WithoutAGridHalfTempoTakesSegmentsOf1808InputSamplesFor3616Output)
{
    StretchChain chain(noise());
    chain.render(20000, 0.5);
    EXPECT_EQ(chain.stretch.getOutputSegmentLength(), 3616.0);
    EXPECT_EQ(chain.stretch.getInputSegmentLength(), 1808.0);
}

// Notes the output time of every splice: the stretcher fetches the old segment's 1000-sample
// continuation (the search's reference) once per splice.
struct SpliceRecorder : IStretchableAudio
{
    explicit SpliceRecorder(IStretchableAudio& stage) : input(stage) {}
    void process(double position, double speed, double ratio, float* left, float* right, int count,
                 bool jump) override
    {
        if (count == 1000)
            spliceTimes.push_back(outputTime);
        input.process(position, speed, ratio, left, right, count, jump);
    }
    IStretchableAudio& input;
    int outputTime = 0;
    std::vector<int> spliceTimes;
};

// Beats every 22050 samples put a grid entry every 11025: at ratio 1.2 three segments of 3675
// input samples fill it, each 3062.5 output samples long, so with the fraction carried from one
// segment to the next they last 3062 and 3063 samples, 3062.5 on average.
TEST(TimeStretch, OnABeatGridEachHalfBeatHoldsAWholeNumberOfSegments)
{
    StretchChain chain(noise(), beatsEvery(22050, 12));
    SpliceRecorder recorder(chain.converter);
    chain.stretch.setInput(&recorder);
    StereoOutput out(1);
    for (; recorder.outputTime < 200000; ++recorder.outputTime)
        chain.render(out, 0, 1, 1.2, 1);
    EXPECT_EQ(chain.stretch.getInputSegmentLength(), 3675.0);
    EXPECT_EQ(chain.stretch.getOutputSegmentLength(), 3062.5);

    // The first half-beats shift their splices by up to 512 input samples each until the phase
    // settles; the second half of the run is settled.
    std::vector<int> times;
    std::copy_if(recorder.spliceTimes.begin(), recorder.spliceTimes.end(), std::back_inserter(times),
                 [](int t) { return t >= 100000; });
    ASSERT_GT(times.size(), 30u);
    std::set<int> lengths;
    for (std::size_t i = 1; i < times.size(); ++i)
        lengths.insert(times[i] - times[i - 1]);
    EXPECT_EQ(lengths, (std::set<int>{3062, 3063}));
    EXPECT_NEAR(double(times.back() - times.front()) / double(times.size() - 1), 3062.5, 0.1);
}

TEST(TimeStretch, ARatioAbove2IsClampedTo2)
{
    StretchChain asked(noise());
    StretchChain clamped(noise());
    StereoOutput fast(40000), limit(40000);
    for (int block = 0; block < 40000 / 64; ++block)
    {
        const double position = block * 64 * 2.0;
        asked.stretch.process(position, 1.0, 3.0, fast.left.data() + block * 64, fast.right.data() + block * 64, 64, false);
        clamped.stretch.process(position, 1.0, 2.0, limit.left.data() + block * 64, limit.right.data() + block * 64, 64,
                                false);
    }
    EXPECT_EQ(fast.interleaved(), limit.interleaved());
    EXPECT_EQ(asked.stretch.getInputSegmentLength(), 2 * 3616.0);
}

// Once the tempo is 1 again the current segment and its crossfade finish, then the input passes
// through unchanged from the position the caller asks for.
TEST(TimeStretch, PassThroughResumesAfterTheCurrentSegmentAndCrossfade)
{
    StretchChain chain(noise());
    chain.render(30000, 0.8);
    chain.position = std::round(chain.position);
    int firstUnchanged = -1;
    for (int block = 0; block < 200; ++block)
    {
        const auto position = static_cast<juce::int64>(chain.position);
        ASSERT_EQ(chain.position, static_cast<double>(position));
        const auto out = chain.render(64, 1.0);
        bool unchanged = true;
        for (int i = 0; i < 64; ++i)
            unchanged = unchanged && out.left[i] == chain.source.sample(0, position + i) &&
                        out.right[i] == chain.source.sample(1, position + i);
        if (unchanged && firstUnchanged < 0)
            firstUnchanged = block;
        else if (firstUnchanged >= 0)
        {
            ASSERT_TRUE(unchanged) << "block " << block;
        }
    }
    ASSERT_GE(firstUnchanged, 0);
    EXPECT_LE(firstUnchanged * 64, 3616 + 512 + 64);
}

TEST(TimeStretch, AStretchedSineKeepsItsPitch)
{
    StretchChain chain(soxSignal(4.0, {"sine", "1000"}, {"vol", "0.5"}));
    const std::string report = runToolForReport(
        "sox", {"-t", "f32", "-r", "44100", "-c", "2", saved("sine.raw", chain.render(120000, 0.8).interleaved()), "-n",
                "remix", "1", "stat"});
    EXPECT_NEAR(soxStatValue(report, "Rough   frequency"), 1000.0, 10.0) << report;
}

// A click every 22050 samples (120 BPM) played at tempo 1.2 clicks every 18375 samples. The
// clicks sit on a faint noise floor, as recorded clicks do (aubio misses clicks out of pure
// silence); a threshold of 0.5 keeps aubio from taking splices in a click's tail for onsets.
TEST(TimeStretch, ClicksOnTheBeatGridComeAtTheStretchedTempo)
{
    constexpr int beat = 22050;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> floor(-0.001f, 0.001f);
    Interleaved clicks;
    for (int i = 0; i < beat * 24; ++i)
    {
        const int t = i % beat;
        const float click = t < 2205 ? 0.8f * std::exp(-t / 400.0f) * std::sin(2.0f * std::numbers::pi_v<float> * 1000.0f * t / 44100.0f) : 0.0f;
        const float value = click + floor(random);
        clicks.insert(clicks.end(), {value, value});
    }
    StretchChain chain(clicks, beatsEvery(beat, 24));
    const std::string wav = savedWav("clicks", chain.render(18375 * 18, 1.2).interleaved());

    std::istringstream onsets(runTool("aubioonset", {"-i", wav, "-T", "samples", "-t", "0.5"}));
    std::vector<double> times;
    for (double t = 0; onsets >> t;)
        times.push_back(t);
    ASSERT_GE(times.size(), 10u);
    const double meanGap = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
    EXPECT_NEAR(meanGap, 18375.0, 183.75) << times.size() << " onsets";
}

// A phase shift of up to 512 input samples lengthens a segment by shift / ratio output samples:
// at tempo 0.2 on a grid entry every 1080 samples (segments of 5400 output samples) it would pass
// the end of the segment buffer. Jumps to odd positions make large shifts; the address sanitizer
// judges that segments stay inside their buffer.
TEST(TimeStretch, SlowTempoPhaseShiftsKeepSegmentsInsideTheirBuffer)
{
    StretchChain chain(noise(), beatsEvery(2160, 80));
    StereoOutput out(20000);
    for (int jump = 0; jump < 40; ++jump)
    {
        chain.position = 30000.0 + jump * 1031.0;
        chain.render(out, 0, 20000, 0.2, 64, true);
        for (const float sample : out.interleaved())
            ASSERT_TRUE(std::isfinite(sample));
    }
}

TEST(TimeStretch, SteadyBlocksOfConverterAndStretcherAllocateNothing)
{
    StretchChain chain(noise(), beatsEvery(22050, 8));
    StereoOutput out(64);
    chain.render(out, 0, 64, 1.05);
    const auto before = allocation::allocationsOnThisThread();
    for (int block = 0; block < 1000; ++block)
        chain.render(out, 0, 64, 1.05);
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
}
