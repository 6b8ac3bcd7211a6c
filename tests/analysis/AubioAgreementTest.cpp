// The kit judged by aubio on generated drums at 120 BPM: its onsets against `aubio onset` both
// ways, its beats against `aubio beat` one way (aubio leaves out stretches of this pattern, but
// every beat it reports must be one of the kit's).
#include "analysis/beatkit/COnsetTracking.h"
#include "tests/analysis/AubioJudge.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/analysis/KitDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double rate = generated::sampleRate;

std::filesystem::path home()
{
    return std::getenv("HOME");
}

// How many of the reference times have one of the times within tolerance seconds.
int matched(const std::vector<double>& reference, const std::vector<double>& times, double tolerance)
{
    return static_cast<int>(std::count_if(reference.begin(), reference.end(), [&](double t) {
        return std::any_of(times.begin(), times.end(), [&](double u) { return std::abs(u - t) <= tolerance; });
    }));
}
} // namespace

TEST(AubioAgreement, OnsetsOfDrumsMatchAubioOnsets)
{
    const std::vector<float> audio = generated::drums(20.0);
    std::unique_ptr<COnsetTracking> detector;
    ASSERT_EQ(COnsetTracking::create(detector, generated::sampleRate, 1), 0);
    float* channels[] = {const_cast<float*>(audio.data())};
    detector->process(channels, static_cast<int>(audio.size()));
    detector->finish();
    std::vector<double> ours;
    for (int i = 0; i < detector->getOnsetMarks().getCount(); ++i)
        ours.push_back(detector->getOnsetMarks().getPosition(i) / rate);

    const std::vector<double> aubio = aubioTimes("onset", writeWavFile(audio, home(), "drums"));
    ASSERT_GT(aubio.size(), 60u);
    EXPECT_GE(matched(aubio, ours, 0.03), static_cast<int>(aubio.size()) * 95 / 100);
    EXPECT_GE(matched(ours, aubio, 0.03), static_cast<int>(ours.size()) * 95 / 100);
}

TEST(AubioAgreement, BeatsOfDrumsMatchAubioBeats)
{
    const std::vector<float> audio = generated::drums(30.0);
    const KitPointer kit = trackedKit(audio, generated::sampleRate);
    const int phase = kit->GetFirstDownBeatEstimate(4) % 2;
    std::vector<double> ours;
    for (int i = phase; i < kit->GetNumBeatMarks(); i += 2)
    {
        CaufTAKT_If::Result mark{};
        ASSERT_EQ(kit->GetBeatMark(&mark, i), 0);
        ours.push_back(mark.position / rate);
    }
    const std::vector<double> aubio = aubioTimes("beat", writeWavFile(audio, home(), "drums"));
    ASSERT_GT(aubio.size(), 15u);
    EXPECT_GE(matched(aubio, ours, 0.07), static_cast<int>(aubio.size()) * 90 / 100);
}
