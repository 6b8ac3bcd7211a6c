/*
 * Runs the tempo analysis on generated WAV files and checks what it leaves in the track record,
 * the set of changed columns, the log and the stored beat grid. Most tests script the kit, so that
 * the analysis's own arithmetic is tested apart from beat detection; a few use the real kit. The
 * grid is decoded by python3 and queried with xmllint, independently of the code that wrote it. A
 * scripted kit must have its values before run is called, because the whole analysis happens
 * inside that call.
 */
#include "analysis/beatkit/KitResult.h"
#include "analysis/tracks/BpmAnalysis.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/analysis/AnalysisFeed.h"
#include "tests/analysis/BeatFixtures.h"
#include "tests/analysis/PeakFixtures.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace analysisfeed;
using namespace beatfixtures;
using namespace trackanalysis;

namespace
{
// The analysis must leave this bit as it was and add 2 for a track with a tempo or 1 for one
// without.
constexpr int userEdited = 16;
constexpr std::uint64_t bpmBit = trackColumnBit(TrackColumn::bpm);
constexpr std::uint64_t flagsBit = trackColumnBit(TrackColumn::track_flags);

tl::TrackMd userEditedRecord()
{
    tl::TrackMd record;
    record.track_flags = userEdited;
    // A value none of the tests would detect: if 99 is still there afterwards, the analysis left
    // the tempo alone.
    record.bpm = 99.0f;
    return record;
}

// xmllint's answer without its closing newline.
std::string xpath(const std::string& file, const std::string& expression)
{
    auto answer = runTool("xmllint", {"--xpath", expression, file});
    // Calling back() on an empty string is undefined, hence the check before it.
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

// The analysis on a kit the test scripts; the record is user-edited.
struct ScriptedRun
{
    std::shared_ptr<ScriptedKit> kit = std::make_shared<ScriptedKit>();
    // The factory reads kit through this object's address, so a ScriptedRun must stay where it was
    // built. The kit is declared first and therefore exists before the analysis does.
    BpmAnalysis analysis{[this](int, int) { return std::shared_ptr<CaufTAKT_If>(kit); }};
    CapturingLogger logger;

    Outcome run(const std::string& path)
    {
        juce::Logger::setCurrentLogger(&logger);
        auto outcome = analyse(analysis, path, userEditedRecord());
        // JUCE keeps a plain pointer to the current logger, so it is cleared before this object
        // and its logger go away.
        juce::Logger::setCurrentLogger(nullptr);
        return outcome;
    }
};

// Marks every quarter beat at 120 BPM and 44.1 kHz, i.e. two marks per beat.
std::vector<CaufTAKT_If::Result> halfBeatMarks(int count)
{
    std::vector<CaufTAKT_If::Result> marks;
    // At 120 BPM and 44.1 kHz a beat is 22050 samples, so steps of 11025 put a mark on each half
    // beat.
    for (int i = 0; i < count; ++i)
        marks.push_back({i * 11025, 120.0f, 1.0f});
    return marks;
}
} // namespace

// The first burst at sample 441000 lies in the block starting at 430 x 1024.
TEST(BpmAnalysis, SkipsTheSilentLeadInAndEveryPositionIncludesIt)
{
    const auto path = makeBeatWav("leadin.wav", Pattern::clicks, 120, 10, 20, 44100, false);
    ScriptedRun scripted;
    scripted.kit->marks = halfBeatMarks(8);
    scripted.kit->downBeat = 2;
    const auto outcome = scripted.run(path);
    // The file has 30 x 44100 = 1323000 samples. The kit gets everything from the start of the
    // block with the first burst, 882680 samples, including the 680 silent ones before the burst.
    EXPECT_EQ(scripted.kit->samplesFed, 30 * 44100 - 440320);
    // The kit counts from the first sample it was fed, so the skipped 440320 samples are added
    // back: mark 2 at 22050 becomes 462370.
    EXPECT_EQ(outcome.result.getBeatStartOffset(), 440320 + 2 * 11025);
    const auto grid = decodeBeatGridToFile(outcome.result.getRealBeatLocations(), "leadin.xml");
    EXPECT_EQ(xpath(grid, "string(/beats/beat[1]/@pos)"), "440320");
    EXPECT_EQ(xpath(grid, "count(/beats/beat)"), "4");
}

TEST(BpmAnalysis, WithTwoMarksPerBeatEverySecondMarkIsABeatAndOneIsTheDownBeat)
{
    const auto path = makeBeatWav("halfbeats.wav", Pattern::clicks, 120, 0, 5);
    ScriptedRun scripted;
    // With the down beat at index 3 the odd marks 1, 3, 5 and 7 are beats, at 11025, 33075, 55125
    // and 77175. The ninth mark has an even index and adds no beat.
    scripted.kit->marks = halfBeatMarks(9);
    scripted.kit->downBeat = 3;
    const auto outcome = scripted.run(path);
    const auto grid = decodeBeatGridToFile(outcome.result.getRealBeatLocations(), "halfbeats.xml");
    EXPECT_EQ(xpath(grid, "count(/beats/beat)"), "4");
    EXPECT_EQ(xpath(grid, "string(/beats/beat[1]/@pos)"), "11025");
    EXPECT_EQ(xpath(grid, "string(/beats/beat[4]/@pos)"), "77175");
    EXPECT_EQ(xpath(grid, "count(/beats/beat[@firstDownBeat])"), "1");
    EXPECT_EQ(xpath(grid, "string(/beats/beat[@firstDownBeat = 1]/@pos)"), "33075");
    EXPECT_EQ(outcome.result.getBeatStartOffset(), 33075);
    EXPECT_EQ(outcome.record.track_flags, 2 | userEdited);
    EXPECT_FLOAT_EQ(outcome.record.bpm, 120.0f);
    EXPECT_EQ(outcome.columnMask, bpmBit | flagsBit);
}

TEST(BpmAnalysis, TheKitEstimateIsFoldedOnceBeforeTracking)
{
    const auto path = makeBeatWav("folding.wav", Pattern::clicks, 120, 0, 2);
    // Folding is a single step: 35 is doubled, 200 is halved, and 400 is halved to 200 and left
    // there although 200 as an estimate would be halved. An estimate of 0.5 is not doubled to 1
    // but replaced by 120.
    for (const auto& [estimate, folded] : {std::pair{0.5f, 120.0f}, {35.0f, 70.0f}, {200.0f, 100.0f}, {400.0f, 200.0f}})
    {
        ScriptedRun scripted;
        scripted.kit->estimate = estimate;
        scripted.kit->marks = halfBeatMarks(4);
        const auto outcome = scripted.run(path);
        EXPECT_FLOAT_EQ(scripted.kit->initialBpm, folded) << estimate;
        EXPECT_EQ(outcome.record.track_flags, 2 | userEdited) << estimate;
    }
}

TEST(BpmAnalysis, AnEstimateStillAtTenOrBelowAfterFoldingLeavesTheTrackWithoutTempo)
{
    const auto path = makeBeatWav("slow.wav", Pattern::clicks, 120, 0, 2);
    ScriptedRun scripted;
    scripted.kit->estimate = 4.5f;
    // Marks are supplied all the same, so that the missing tempo can come only from the estimate:
    // 4.5 doubles to 9, which is not above 10.
    scripted.kit->marks = halfBeatMarks(4);
    const auto outcome = scripted.run(path);
    EXPECT_FLOAT_EQ(scripted.kit->initialBpm, 9.0f);
    EXPECT_EQ(outcome.record.track_flags, 1 | userEdited);
    EXPECT_FLOAT_EQ(outcome.record.bpm, 99.0f);
    EXPECT_EQ(outcome.columnMask, flagsBit);
    // Finding no tempo is an ordinary outcome here and not a kit failure, so nothing is logged.
    EXPECT_TRUE(scripted.logger.lines.isEmpty());
}

TEST(BpmAnalysis, KitFailuresAreLoggedWithTheirCallAndResultCode)
{
    const auto path = makeBeatWav("failing.wav", Pattern::clicks, 120, 0, 2);
    {
        ScriptedRun scripted;
        scripted.kit->processResult = kitresult::notReady;
        const auto outcome = scripted.run(path);
        ASSERT_EQ(scripted.logger.lines.size(), 1);
        // The line ends with the text of the failed call and the kit's code in decimal; only the
        // end is compared because other text may precede it.
        EXPECT_TRUE(scripted.logger.lines[0].endsWith("BpmAnalysis: m_aufTakt->Process(0, 0, false, false) = 5000002"))
            << scripted.logger.lines[0];
        EXPECT_EQ(outcome.record.track_flags, 1 | userEdited);
        EXPECT_TRUE(outcome.result.getRealBeatLocations().empty());
    }
    {
        ScriptedRun scripted;
        scripted.kit->preAnalysisResult = kitresult::invalidArgument;
        // This case feeds one block by hand instead of using run, so that the false returned by
        // processBlock can be seen directly.
        juce::Logger::setCurrentLogger(&scripted.logger);
        ASSERT_TRUE(scripted.analysis.prepare(1024, 44100));
        juce::AudioBuffer<float> loud(2, 1024);
        // A new AudioBuffer has undefined contents. After clearing, the single full-scale sample
        // keeps the block from being skipped as leading silence, which would mean PreAnalysis was
        // not called.
        loud.clear();
        loud.setSample(0, 0, 1.0f);
        EXPECT_FALSE(scripted.analysis.processBlock(loud));
        juce::Logger::setCurrentLogger(nullptr);
        ASSERT_EQ(scripted.logger.lines.size(), 1);
        EXPECT_TRUE(
            scripted.logger.lines[0].endsWith("BpmAnalysis: m_aufTakt->PreAnalysis(floatBuffers, blockSize) = 5000003"))
            << scripted.logger.lines[0];
    }
}

TEST(BpmAnalysis, MarksThatGiveNoBeatLengthFailTheAnalysis)
{
    const auto path = makeBeatWav("samemarks.wav", Pattern::clicks, 120, 0, 2);
    ScriptedRun scripted;
    // Two marks at the same position are 0 samples apart, which gives no beat length to count
    // markers by.
    scripted.kit->marks = {{100, 120.0f, 1.0f}, {100, 120.0f, 1.0f}};
    const auto outcome = scripted.run(path);
    ASSERT_EQ(scripted.logger.lines.size(), 1);
    EXPECT_TRUE(scripted.logger.lines[0].endsWith("markersPerBeat == 0")) << scripted.logger.lines[0];
    EXPECT_EQ(outcome.record.track_flags, 1 | userEdited);
}

TEST(BpmAnalysis, ASilentTrackLogsTooLowMagnitudeAndGetsNoGrid)
{
    // Five seconds of lead-in, no pattern and no noise make a file of nothing but zero samples.
    const auto path = makeBeatWav("silent.wav", Pattern::clicks, 120, 5, 0, 44100, false);
    BpmAnalysis analysis;
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    const auto outcome = analyse(analysis, path, userEditedRecord());
    juce::Logger::setCurrentLogger(nullptr);
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].endsWith("Too low magnitude")) << logger.lines[0];
    EXPECT_EQ(outcome.record.track_flags, 1 | userEdited);
    EXPECT_FLOAT_EQ(outcome.record.bpm, 99.0f);
    EXPECT_EQ(outcome.columnMask, flagsBit);
    EXPECT_TRUE(outcome.result.getRealBeatLocations().empty());
}

// The real kit on 120 BPM clicks after a 10 s lead-in: the grid is read back by python3's zlib and
// xmllint, and a second analysis of the file writes the same text.
TEST(BpmAnalysis, ClicksAfterALeadInGiveAGridOfBeatsOnTheClicks)
{
    const auto path = makeBeatWav("clicks120.wav", Pattern::clicks, 120, 10, 30);
    BpmAnalysis analysis;
    const auto outcome = analyse(analysis, path, userEditedRecord());
    EXPECT_EQ(outcome.record.track_flags, 2 | userEdited);
    EXPECT_NEAR(outcome.record.bpm, 120.0f, 120.0f * 0.04f);
    EXPECT_EQ(outcome.columnMask, bpmBit | flagsBit);
    const auto grid = decodeBeatGridToFile(outcome.result.getRealBeatLocations(), "clicks120.xml");
    const int beats = std::stoi(xpath(grid, "count(/beats/beat)"));
    // Thirty seconds at 120 BPM hold about 60 beats, so a few may be missing at the ends.
    EXPECT_GT(beats, 50);
    EXPECT_EQ(xpath(grid, "count(/beats/beat[@pos and @bpm])"), std::to_string(beats));
    EXPECT_EQ(xpath(grid, "count(/beats/beat[@firstDownBeat])"), "1");
    // The lead-in carries noise at -60 dBFS here, yet it must yield no beats. The bound also
    // matters for the click check below: XPath's mod keeps the sign of its left operand, and a
    // beat from 440320 on lies at most 680 samples before the first click, well within the 3087
    // that make 70 ms.
    EXPECT_EQ(xpath(grid, "count(/beats/beat[@pos < 440320])"), "0");
    EXPECT_EQ(xpath(grid, "string(/beats/beat[@firstDownBeat]/@pos)"),
              std::to_string(outcome.result.getBeatStartOffset()));
    // Every beat within 70 ms of a click.
    EXPECT_EQ(xpath(grid, "count(/beats/beat[((@pos - 441000) mod 22050 > 3087) and "
                          "((@pos - 441000) mod 22050 < 18963)])"),
              "0");
    // A separate object is used, so the equal text does not depend on state kept from the first
    // run.
    BpmAnalysis again;
    EXPECT_EQ(analyse(again, path, userEditedRecord()).result.getRealBeatLocations(),
              outcome.result.getRealBeatLocations());
}

TEST(BpmAnalysis, IsDoneOnlyWithAnAnalysisFlagAndAnAnalysisResultFile)
{
    const auto withFile = peakfixtures::makeWav("hasresult.wav", 1024);
    const juce::File resultFile(getCacheFilePath(structuredContentFolder, withFile, 0));
    resultFile.getParentDirectory().createDirectory();
    // The placeholder content is enough, since the result file only has to exist at the path
    // derived from the track's own.
    ASSERT_TRUE(resultFile.replaceWithText("<x/>"));
    const auto withoutFile = peakfixtures::makeWav("noresult.wav", 1024);
    // Flag 1, a track analysed without finding a tempo, counts as done just like flag 2. Other
    // flags do not, and neither does flag 2 without a result file.
    for (const auto& [path, flags, done] : {std::tuple{withFile, 1, true}, {withFile, 2, true}, {withFile, 16, false},
                                            {withFile, 4, false}, {withoutFile, 2, false}})
    {
        tl::TrackMd record;
        record.location = path;
        record.track_flags = flags;
        EXPECT_EQ(BpmAnalysis().isAlreadyDone(record), done) << path << " " << flags;
    }
}
