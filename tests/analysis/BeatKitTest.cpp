/*
 * Runs the beat kit on generated audio and checks both its results and the codes it returns for
 * calls out of order. The normal path is makeKit, then preAnalyse, FinishPreAnalysis and Process,
 * after which tempo, down beat and beat marks can be read; trackedKit hands back a kit that has
 * reached that point. Reset takes a kit back to the state where Process answers notReady, and
 * onsets plus a tempo given from outside can replace the pre-analysis. The last two tests compare
 * repeated and parallel runs, which must agree.
 */
#include "analysis/beatkit/CaufTAKT.h"
#include "analysis/beatkit/KitResult.h"
#include "tests/analysis/GeneratedAudio.h"
#include "tests/analysis/KitDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
constexpr int rate = generated::sampleRate;

std::int64_t distanceToNearest(std::int64_t position, const std::vector<std::int64_t>& clicks)
{
    // Without clicks this largest value is returned, so a mark then counts as a miss.
    std::int64_t best = INT64_MAX;
    for (const std::int64_t click : clicks)
        best = std::min(best, std::abs(click - position));
    return best;
}
} // namespace

TEST(BeatKit, ClicksAtOneTwentyGiveTheTempoAndBeatsOnTheClicks)
{
    std::vector<float> audio = generated::silence(60.0);
    const std::vector<std::int64_t> clicks = generated::addClickTrain(audio, 120.0, 0.5, 0.9f);
    const KitPointer kit = trackedKit(audio, rate);
    EXPECT_NEAR(kit->GetBPM(), 120.0f, 120.0f * 0.04f);

    const int downBeat = kit->GetFirstDownBeatEstimate(4);
    ASSERT_GE(downBeat, 0);
    const std::vector<CaufTAKT_If::Result> marks = beatMarksOf(*kit);
    int beats = 0, onClicks = 0;
    // The kit gives two marks per beat, and the beats are the marks whose index has the same
    // parity as the down beat. With a down beat at index 3, marks 1, 3, 5 and so on are beats, and
    // the even ones lie halfway between them.
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (static_cast<int>(i) % 2 == downBeat % 2)
        {
            ++beats;
            onClicks += distanceToNearest(marks[i].position, clicks) <= rate * 70 / 1000 ? 1 : 0;
        }
    // A minute at 120 BPM holds about 120 beats. Without this lower bound a run with no beats
    // would pass the next check, as 0 >= 0.
    ASSERT_GT(beats, 100);
    EXPECT_GE(onClicks, beats * 95 / 100) << onClicks << " of " << beats;
}

TEST(BeatKit, CreationAndOutOfOrderCallsGiveTheKitCodes)
{
    int placeholder = 0;
    CaufTAKT_If* kit = reinterpret_cast<CaufTAKT_If*>(&placeholder); // must come back null
    EXPECT_EQ(CaufTAKT_If::CreateInstance(&kit, 8000, 2), kitresult::creationFailed);
    EXPECT_EQ(kit, nullptr);
    EXPECT_EQ(CaufTAKT_If::CreateInstance(&kit, rate, 0), kitresult::creationFailed);
    EXPECT_EQ(kit, nullptr);
    // The failed creation above left the pointer null, and destroying through it is answered with
    // a code.
    EXPECT_EQ(CaufTAKT_If::DestroyInstance(&kit), kitresult::invalidArgument);

    const KitPointer fresh = makeKit(rate);
    EXPECT_EQ(fresh->Process(0.0f, 0, false, false), kitresult::notReady);
    EXPECT_EQ(fresh->GetFirstDownBeatEstimate(4), -1);
    EXPECT_EQ(fresh->GetTempoRelation(), -1);
    CaufTAKT_If::Result mark{};
    EXPECT_EQ(fresh->GetBeatMark(&mark, 0), kitresult::invalidArgument);

    // Six hits half a second apart are too few to track. FinishPreAnalysis still answers ok, so a
    // caller learns of it from Process.
    std::vector<float> sixHits = generated::silence(5.0);
    for (int i = 0; i < 6; ++i)
        generated::addHit(sixHits, rate / 2 + i * rate / 2, 0.8f);
    const KitPointer few = makeKit(rate);
    preAnalyse(*few, sixHits);
    EXPECT_EQ(few->FinishPreAnalysis(true), kitresult::ok);
    EXPECT_EQ(few->Process(0.0f, 0, false, false), kitresult::notReady);

    std::vector<float> clicks = generated::silence(10.0);
    generated::addClickTrain(clicks, 120.0, 0.5, 0.9f);
    const KitPointer tracked = trackedKit(clicks, rate);
    // The last valid index is the count less one; the count itself is the first index refused.
    EXPECT_EQ(tracked->GetBeatMark(&mark, tracked->GetNumBeatMarks() - 1), kitresult::ok);
    EXPECT_EQ(tracked->GetBeatMark(&mark, tracked->GetNumBeatMarks()), kitresult::invalidArgument);
}

TEST(BeatKit, TempoBufferSlidesUntilTheFirstOnsetAndStartsThere)
{
    const KitPointer tooShort = makeKit(rate);
    // After 4095 samples there is no estimate yet, which the kit reports as 0 and not as an error
    // code.
    preAnalyse(*tooShort, generated::silence(4095.0 / rate));
    EXPECT_EQ(tooShort->EstimateTempoFromBuffer(), 0.0f);
    EXPECT_EQ(tooShort->GetBPMEstimate(), 0.0f);

    // Quiet clicks at 90 BPM make no onsets; loud ones at 120 BPM follow for 24 s, then at 75 BPM.
    const auto segment = [](double seconds, double bpm, float amplitude) {
        std::vector<float> part = generated::silence(seconds);
        generated::addClickTrain(part, bpm, 0.0, amplitude);
        return part;
    };
    // The order of the three tempos tells where the buffer lies: one that began with the audio
    // would hold 90 BPM, and one that went on sliding after the first onset would end in 75 BPM.
    // An answer of 120 needs a buffer that starts at the first loud click and is full within 24 s.
    std::vector<float> audio = segment(30.0, 90.0, 0.008f);
    for (const auto& part : {segment(24.0, 120.0, 0.9f), segment(26.0, 75.0, 0.9f)})
        audio.insert(audio.end(), part.begin(), part.end());
    const KitPointer kit = makeKit(rate);
    preAnalyse(*kit, audio);
    EXPECT_TRUE(kit->IsTempoBufferFull());
    EXPECT_NEAR(kit->EstimateTempoFromBuffer(), 120.0f, 1.2f);
    EXPECT_EQ(kit->FinishPreAnalysis(true), kitresult::ok);
    EXPECT_EQ(kit->EstimateTempoFromBuffer(), 0.0f) << "the buffer is gone after the pre-analysis";
}

TEST(BeatKit, OperationsBesideTheTempoAnalysisWork)
{
    std::vector<float> audio = generated::silence(20.0);
    // The number of clicks is kept because each must come back as exactly one onset.
    const std::size_t clicks = generated::addClickTrain(audio, 120.0, 0.5, 0.9f).size();
    const KitPointer kit = makeKit(rate);
    const MarkRecord* onsets = nullptr;
    const AgentRecord* agents = nullptr;
    int onsetCount = 0, agentTotal = 0;
    float exponent = 0.0f;
    EXPECT_EQ(kit->GetAnalysisInfo(&onsets, &onsetCount, &agents, &agentTotal, &exponent), kitresult::notReady);
    preAnalyse(*kit, audio);
    kit->FinishPreAnalysis(true);
    ASSERT_EQ(kit->GetAnalysisInfo(&onsets, &onsetCount, &agents, &agentTotal, &exponent), kitresult::ok);
    EXPECT_EQ(onsetCount, static_cast<int>(clicks));
    EXPECT_EQ(agentTotal, 7);
    EXPECT_EQ(agents[2].ratio, 1.0f);
    EXPECT_GE(exponent, 1.0f);
    EXPECT_EQ(kit->GetTempoRelation(), 0) << "estimate and periodicity agree";

    // The onsets are copied before the reset, since the pointer leads to memory the kit manages.
    const std::vector<MarkRecord> found(onsets, onsets + onsetCount);
    EXPECT_EQ(kit->Reset(), kitresult::ok);
    EXPECT_EQ(kit->GetNumBeatMarks(), 0);
    EXPECT_EQ(kit->GetTempoRelation(), -1);
    EXPECT_EQ(kit->Process(0.0f, 0, false, false), kitresult::notReady);

    // Onsets and a starting tempo from outside are enough for Process to succeed here, without a
    // new PreAnalysis after the reset.
    EXPECT_EQ(kit->SetExternalOnsets(found.data(), static_cast<int>(found.size())), kitresult::ok);
    EXPECT_EQ(kit->SetInitialBPMEstimate(120.0f), kitresult::ok);
    EXPECT_EQ(kit->Process(0.0f, 0, false, false), kitresult::ok);
    EXPECT_NEAR(kit->GetBPM(), 120.0f, 1.0f);
}

TEST(BeatKit, SameAudioGivesTheSameMarks)
{
    const std::vector<float> audio = generated::drums(30.0);
    const std::vector<CaufTAKT_If::Result> first = beatMarksOf(*trackedKit(audio, rate));
    const std::vector<CaufTAKT_If::Result> second = beatMarksOf(*trackedKit(audio, rate));
    // The sizes must match first, because std::equal with three iterators would read past the end
    // of a shorter second list.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin(), [](const auto& a, const auto& b) {
        return a.position == b.position && a.tempo == b.tempo && a.weight == b.weight;
    }));
}

TEST(BeatKitThreads, FourKitsAtOnceGiveTheMarksOfALoneRun)
{
    const std::vector<float> audio = generated::drums(20.0);
    const std::vector<CaufTAKT_If::Result> lone = beatMarksOf(*trackedKit(audio, rate));
    // The vector has its full size before the threads start, so its elements stay in place while
    // each thread writes its own one. The audio is shared but only read.
    std::vector<std::vector<CaufTAKT_If::Result>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] { result = beatMarksOf(*trackedKit(audio, rate)); });
    // Every thread is joined before a result is read.
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results)
    {
        ASSERT_EQ(result.size(), lone.size());
        for (std::size_t i = 0; i < lone.size(); ++i)
            EXPECT_EQ(result[i].position, lone[i].position);
    }
}
