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

// Styles of dance and beat music whose beat the grid must find, at 44100 Hz.
enum class Style
{
    fourOnTheFloor, // kick on every beat; loud open hat, bass and chord stab on every offbeat; clap on 2
                    // and 4; a two-bar break without kick after the first eight bars
    straightHipHop, // kicks on 1 and on the "and" of 2 and 3, snare on 2 and 4, hats on every eighth
    swungHipHop,    // the same with every offbeat eighth late by a sixth of a beat
    downtempo,      // soft kicks on 1 and 3, rim on 2 and 4, soft hats, a pad chord on every bar
    withoutKick     // a pad chord on every bar, clap on 2 and 4, shaker on every eighth
};

struct StyledTrack
{
    std::vector<float> audio;
    std::vector<double> beats; // seconds of every beat, the first one leadIn seconds in
};

// seconds of the style at bpm after leadIn seconds of silence.
StyledTrack styledTrack(Style style, double bpm, double seconds, double leadIn = 1.0);
} // namespace generated
