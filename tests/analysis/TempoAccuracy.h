#pragma once

#include "tests/analysis/BeatFixtures.h"

#include <string>
#include <vector>

// The tempo and beat accuracy set: generated 44.1 kHz tracks (and the 128 BPM drums at 48 and
// 96 kHz) of 60 s after a 10 s silent lead-in, with noise at -60 dBFS, and how a result is scored.
namespace tempoaccuracy
{
struct TempoCase
{
    beatfixtures::Pattern pattern;
    double bpm;
    int rate;

    std::string name() const;
    // Makes the case's WAV file in the test's HOME; returns its path.
    std::string makeWav() const;
    // Seconds of every beat in the file.
    std::vector<double> trueBeats() const;
};

std::vector<TempoCase> accuracySet();

// Within 4% of the true tempo.
bool meetsAcc1(double measured, double truth);
// Within 4% of 1, 2, 1/2, 3 or 1/3 times the true tempo.
bool meetsAcc2(double measured, double truth);
// F-measure of beats against the true beats: each true beat matched at most once within ±70 ms.
double beatFMeasure(const std::vector<double>& beats, const std::vector<double>& truth);

struct TempoResult
{
    double bpm = 0.0;
    std::vector<double> beats; // seconds
};

// The file through the tempo analysis as the analyser runs it: the bpm column and the "beat"
// positions of the stored grid.
TempoResult analyseTempo(const std::string& path, int rate);
} // namespace tempoaccuracy
