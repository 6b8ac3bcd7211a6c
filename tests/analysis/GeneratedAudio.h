#pragma once

#include <cstdint>
#include <vector>

// Mono test signals for the beat-tracking kit, made in the test from a fixed seed.
namespace generated
{
constexpr int sampleRate = 44100;

std::vector<float> silence(double seconds, int rate = sampleRate);
// A click: a few samples of a short decaying square pulse at the given position.
void addClick(std::vector<float>& audio, std::int64_t at, float amplitude);
// A percussive hit: white noise under a 10 ms exponential decay, starting at the position.
void addHit(std::vector<float>& audio, std::int64_t at, float amplitude, int rate = sampleRate);
// Clicks every 60 / bpm seconds from `from` seconds on; returns their positions.
std::vector<std::int64_t> addClickTrain(std::vector<float>& audio, double bpm, double from, float amplitude,
                                        int rate = sampleRate);
// White noise with the given peak level over the whole signal.
void addNoise(std::vector<float>& audio, float amplitude);
// A drum pattern at 120 BPM: kick on beats 1 and 3, snare on 2 and 4, hats on every eighth.
std::vector<float> drums(double seconds, int rate = sampleRate);
} // namespace generated
