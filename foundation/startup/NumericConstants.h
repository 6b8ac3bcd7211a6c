#pragma once

#include <cmath>
#include <numbers>

// Constants shared by the analysis and the engine. They are computed from their formulas once, at
// start-up; GCC folds them to constants, so reading them from other start-up code is safe too.
namespace startup
{
// Step of the track analyser's tempo analysis.
inline const double tempoAnalysisStep = std::pow(10.0, -2.0);

// Tempo envelopes: a scale factor, and the factor that turns the natural logarithm of a ratio
// into cents.
inline const double tempoEnvelopeScale = 1.0 / 1.999;
inline const double centsPerNaturalLog = 1200.0 / std::numbers::ln2;

// Crossfade step per sample over a quarter second, always at the engine's initial rate of 44100 Hz
// rather than the rate in use.
inline const double crossfadeStepPerSample = 1.0 / (44100.0 * 0.25);

// Delay family.
inline const double delayTwoCosPiOver64 = 2.0 * std::cos(std::numbers::pi / 64.0);
inline const double delayHalfCosPiOver64 = 0.5 * std::cos(std::numbers::pi / 64.0);
inline const double delayFeedbackRepeatsToSilence = std::log(0.001) / std::log(0.7);

// Filter process: its frequency range, 20 Hz to 20 kHz, on a natural-logarithm scale.
inline const double filterLogLowestFrequency = std::log(20.0);
inline const double filterLogFrequencyRange = std::log(20000.0) - std::log(20.0);
} // namespace startup
