// The onset marks and strengths, and the beat marks tracked on them, of fixed generated material
// stay byte for byte what they were: fingerprints of their bytes taken before the kick band was
// kept beside the onset rise.
#include "analysis/beatkit/COnsetTracking.h"
#include "analysis/beatkit/KitResult.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/analysis/KitDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace
{
// FNV-1a over the bytes of the values, in order.
class Fingerprint
{
public:
    // Hashes the value as it lies in memory, so its type and byte order count as well as its
    // number. Value must be trivially copyable and should have no padding, whose bytes would be
    // arbitrary.
    template <typename Value>
    void add(const Value& value)
    {
        unsigned char bytes[sizeof(Value)];
        std::memcpy(bytes, &value, sizeof(Value));
        // The xor comes before the multiplication, which is what makes this FNV-1a rather than
        // FNV-1. Each step builds on the last, so the same values in another order give another
        // fingerprint.
        for (const unsigned char byte : bytes)
            hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};

// The generator's noise source belongs to its thread: a fresh thread makes the same audio however
// many tests ran before in this process.
std::vector<float> madeInFreshThread(const std::function<std::vector<float>()>& make)
{
    std::vector<float> audio;
    // join waits until audio is filled, which also keeps the captured references valid while the
    // thread runs.
    std::thread([&] { audio = make(); }).join();
    return audio;
}

// Feeds the detector one channel in blocks of 1024 and hashes position and strength of each onset
// in list order. The number of onsets is not hashed separately, but an additional onset adds bytes
// and so alters the result.
std::uint64_t onsetFingerprint(const std::vector<float>& audio, int sampleRate)
{
    std::unique_ptr<COnsetTracking> detector;
    EXPECT_EQ(COnsetTracking::create(detector, sampleRate, 1), kitresult::ok);
    for (std::size_t at = 0; at < audio.size(); at += 1024)
    {
        float* channels[] = {const_cast<float*>(audio.data()) + at};
        detector->process(channels, static_cast<int>(std::min<std::size_t>(1024, audio.size() - at)));
    }
    detector->finish();
    Fingerprint fingerprint;
    const COnsetMarks& marks = detector->getOnsetMarks();
    for (int i = 0; i < marks.getCount(); ++i)
    {
        fingerprint.add(marks.record(i).position);
        fingerprint.add(marks.record(i).value);
    }
    return fingerprint.value();
}

// The first two seconds hold noise alone, before the clicks begin.
std::vector<float> clicksInNoise(double bpm)
{
    std::vector<float> audio = generated::silence(12.0);
    generated::addNoise(audio, 0.001f);
    generated::addClickTrain(audio, bpm, 2.0, 0.9f);
    return audio;
}

struct FingerprintCase
{
    const char* name;
    // A function instead of finished audio, so that the signal can be made inside the fresh
    // thread.
    std::function<std::vector<float>()> make;
    int sampleRate;
    std::uint64_t expected;
};
} // namespace

TEST(OnsetFingerprint, OnsetMarksAndStrengthsOfTheFixturesAreUnchanged)
{
    // The rate in each row must equal the one its audio is made with; rows that name none in the
    // call use the default of 44100.
    const FingerprintCase cases[] = {
        {"drums 44100", [] { return generated::drums(30.0); }, 44100, 0xc11e66491acf6da9ULL},
        {"drums 48000", [] { return generated::drums(20.0, 48000); }, 48000, 0xa96b9a4542e8d793ULL},
        {"drums 96000", [] { return generated::drums(20.0, 96000); }, 96000, 0x941f988a71b3e5a1ULL},
        {"clicks 120", [] { return clicksInNoise(120.0); }, 44100, 0xfc1ef68356b35191ULL},
        {"clicks 87", [] { return clicksInNoise(87.0); }, 44100, 0x3dff8f3e3c31dba8ULL},
    };
    for (const auto& fixture : cases)
    {
        const std::uint64_t actual = onsetFingerprint(madeInFreshThread(fixture.make), fixture.sampleRate);
        // A mismatch prints the actual fingerprint in hexadecimal, the notation used in the table.
        EXPECT_EQ(actual, fixture.expected) << fixture.name << std::hex << " 0x" << actual;
    }
}

TEST(OnsetFingerprint, KitOnsetsBeatMarksAndTempoOfDrumsAreUnchanged)
{
    // Runs the whole kit, so a difference in tempo estimation or beat tracking shows up here even
    // when the onsets match.
    const KitPointer kit = trackedKit(madeInFreshThread([] { return generated::drums(30.0); }), generated::sampleRate);
    const MarkRecord* onsets = nullptr;
    int onsetCount = 0;
    const AgentRecord* agents = nullptr;
    int agentTotal = 0;
    float exponent = 0.0f;
    // ASSERT stops the test on failure, because the loop below reads through the pointer this call
    // fills in. Agents and exponent are requested but do not enter the fingerprint.
    ASSERT_EQ(kit->GetAnalysisInfo(&onsets, &onsetCount, &agents, &agentTotal, &exponent), kitresult::ok);
    Fingerprint fingerprint;
    for (int i = 0; i < onsetCount; ++i)
    {
        fingerprint.add(onsets[i].position);
        fingerprint.add(onsets[i].value);
    }
    for (const CaufTAKT_If::Result& mark : beatMarksOf(*kit))
    {
        fingerprint.add(mark.position);
        fingerprint.add(mark.tempo);
        fingerprint.add(mark.weight);
    }
    // The tempos go in last; moving any add call would alter the expected value.
    fingerprint.add(kit->GetBPMEstimate());
    fingerprint.add(kit->GetBPM());
    EXPECT_EQ(fingerprint.value(), 0xa153a3d00165fc9eULL) << std::hex << " 0x" << fingerprint.value();
}
