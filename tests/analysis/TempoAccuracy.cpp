/*
 * Builds the tracks of the accuracy set, runs them through the tempo analysis and scores the
 * outcome. A TempoCase supplies both the WAV and its true beats from the same lead-in, length and
 * tempo, so the two must change together. analyseTempo turns the stored grid back into seconds,
 * the unit in which beatFMeasure compares it with trueBeats.
 */
#include "tests/analysis/TempoAccuracy.h"

#include "analysis/tracks/BpmAnalysis.h"
#include "tests/analysis/AnalysisFeed.h"
#include "tests/support/ToolRunner.h"

#include <cmath>
#include <sstream>

namespace tempoaccuracy
{
namespace
{
constexpr double leadInSeconds = 10.0;
constexpr double patternSeconds = 60.0;
constexpr double tempoTolerance = 0.04;
constexpr double beatTolerance = 0.07;
} // namespace

// Also the WAV's file name. The rate keeps the three drum tracks at 128 BPM apart.
std::string TempoCase::name() const
{
    return std::string(pattern == beatfixtures::Pattern::clicks ? "clicks" : "drums") + std::to_string(int(bpm)) +
           "_" + std::to_string(rate);
}

std::string TempoCase::makeWav() const
{
    return beatfixtures::makeBeatWav(name() + ".wav", pattern, bpm, leadInSeconds, patternSeconds, rate);
}

// Each beat is rounded to a whole sample. At 120 BPM this gives 120 beats from 10.0 to 69.5 s; the
// next would fall on 60 s of pattern and is left out.
std::vector<double> TempoCase::trueBeats() const
{
    std::vector<double> beats;
    for (int beat = 0; beat * 60.0 / bpm < patternSeconds; ++beat)
        beats.push_back(leadInSeconds + std::round(beat * 60.0 / bpm * rate) / rate);
    return beats;
}

std::vector<TempoCase> accuracySet()
{
    std::vector<TempoCase> cases;
    for (const auto pattern : {beatfixtures::Pattern::clicks, beatfixtures::Pattern::drums})
        for (const double bpm : {70.0, 87.0, 120.0, 128.0, 140.0, 174.0})
            cases.push_back({pattern, bpm, 44100});
    cases.push_back({beatfixtures::Pattern::drums, 128.0, 48000});
    cases.push_back({beatfixtures::Pattern::drums, 128.0, 96000});
    return cases;
}

bool meetsAcc1(double measured, double truth)
{
    // The tolerance scales with the truth: 115.2 to 124.8 for 120 BPM.
    return std::abs(measured - truth) <= tempoTolerance * truth;
}

bool meetsAcc2(double measured, double truth)
{
    for (const double factor : {1.0, 2.0, 0.5, 3.0, 1.0 / 3.0})
        if (meetsAcc1(measured, truth * factor))
            return true;
    return false;
}

// Finding every second beat and nothing else gives precision 1, recall 0.5 and a score of 0.67.
double beatFMeasure(const std::vector<double>& beats, const std::vector<double>& truth)
{
    if (beats.empty() || truth.empty())
        return 0.0;
    std::vector<bool> used(truth.size(), false);
    int hits = 0;
    for (const double beat : beats)
        for (std::size_t i = 0; i < truth.size(); ++i)
            if (!used[i] && std::abs(beat - truth[i]) <= beatTolerance)
            {
                // A second beat near the same true beat finds it taken and lowers the precision.
                used[i] = true;
                ++hits;
                break;
            }
    const double precision = double(hits) / beats.size();
    const double recall = double(hits) / truth.size();
    // Without hits both ratios are 0 and the formula would divide by zero.
    return hits == 0 ? 0.0 : 2.0 * precision * recall / (precision + recall);
}

TempoResult analyseTempo(const std::string& path, int rate)
{
    trackanalysis::BpmAnalysis analysis;
    const auto outcome = analysisfeed::analyse(analysis, path);
    TempoResult result;
    result.bpm = outcome.record.bpm;
    if (outcome.result.getRealBeatLocations().empty())
        return result;
    const auto grid = beatfixtures::decodeBeatGridToFile(outcome.result.getRealBeatLocations(),
                                                          juce::File(path).getFileNameWithoutExtension().toStdString() + ".xml");
    std::istringstream positions(runTool("xmllint", {"--xpath", "/beats/beat/@pos", grid}));
    std::string attribute;
    // Each token has the form pos="...". stod stops at the closing quote, and dividing by the rate
    // turns samples into seconds.
    while (positions >> attribute)
        result.beats.push_back(std::stod(attribute.substr(attribute.find('"') + 1)) / rate);
    return result;
}
} // namespace tempoaccuracy
