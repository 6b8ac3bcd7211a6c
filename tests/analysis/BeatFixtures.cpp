#include "tests/analysis/BeatFixtures.h"

#include "analysis/beatkit/KitResult.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace beatfixtures
{
namespace
{
constexpr const char* beatWavMaker = R"(
import array, math, random, sys, wave
path, kind, bpm, lead, seconds, rate, noise = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6]), sys.argv[7] == '1'
random.seed(29)
total = int((lead + seconds) * rate)
audio = [random.uniform(-0.001, 0.001) for _ in range(total)] if noise else [0.0] * total
def add(at, hit):
    for k, v in enumerate(hit[:max(0, total - at)]):
        audio[at + k] += v
def decaying(length, tau, source):
    n = int(length * rate)
    return [source(k) * math.exp(-k / (tau * rate)) for k in range(n)]
burst = [0.5 * math.sin(2 * math.pi * 1000 * k / rate) for k in range(int(0.005 * rate))]
kick = decaying(0.12, 0.04, lambda k: 0.8 * math.sin(2 * math.pi * 60 * k / rate))
snare = decaying(0.08, 0.02, lambda k: random.uniform(-0.5, 0.5))
hat = decaying(0.03, 0.005, lambda k: random.uniform(-0.25, 0.25))
period = 60.0 / bpm * rate
beat = 0
while lead * rate + beat * period < total:
    at = int(round(lead * rate + beat * period))
    if kind == 'clicks':
        add(at, burst)
    else:
        add(at, kick)
        if beat % 2 == 1:
            add(at, snare)
        add(at, hat)
        add(int(round(at + period / 2)), hat)
    beat += 1
samples = array.array('h', (max(-32768, min(32767, int(round(v * 32767)))) for v in audio for _ in range(2)))
with wave.open(path, 'wb') as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(samples.tobytes())
)";

// JUCE's base-64 form: "count." then 6-bit groups, least significant bit first, of the table below.
constexpr const char* beatGridDecoder = R"(
import sys, zlib
table = '.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+'
count, text = open(sys.argv[2]).read().split('.', 1)
bits = 0
for i, c in enumerate(text):
    bits |= table.index(c) << (6 * i)
data = bits.to_bytes((6 * len(text) + 7) // 8, 'little')[:int(count)]
open(sys.argv[1], 'wb').write(zlib.decompress(data))
)";

std::string homeFile(const std::string& name)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("beats");
    folder.createDirectory();
    return folder.getChildFile(name).getFullPathName().toStdString();
}
} // namespace

std::string makeBeatWav(const std::string& name, Pattern pattern, double bpm, double leadIn, double seconds, int rate,
                        bool noise)
{
    const auto path = homeFile(name);
    EXPECT_TRUE(runToolQuietly("python3", {"-c", beatWavMaker, path, pattern == Pattern::clicks ? "clicks" : "drums",
                                           std::to_string(bpm), std::to_string(leadIn), std::to_string(seconds),
                                           std::to_string(rate), noise ? "1" : "0"}));
    return path;
}

std::string decodeBeatGridToFile(const std::string& stored, const std::string& name)
{
    const auto path = homeFile(name);
    const auto textFile = homeFile(name + ".txt");
    juce::File(textFile).replaceWithText(stored);
    EXPECT_TRUE(runToolQuietly("python3", {"-c", beatGridDecoder, path, textFile}));
    return path;
}

int ScriptedKit::PreAnalysis(float** /*channels*/, int n)
{
    if (preAnalysisResult != kitresult::ok)
        return preAnalysisResult;
    samplesFed += n;
    return kitresult::ok;
}

int ScriptedKit::SetInitialBPMEstimate(float bpm)
{
    initialBpm = bpm;
    return kitresult::ok;
}

int ScriptedKit::GetBeatMark(Result* out, int index)
{
    if (index < 0 || index >= static_cast<int>(marks.size()))
        return kitresult::invalidArgument;
    *out = marks[static_cast<std::size_t>(index)];
    return kitresult::ok;
}
} // namespace beatfixtures
