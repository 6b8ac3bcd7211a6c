/*
 * Builds test signals by adding short synthetic sounds into a mono float buffer, so overlapping
 * sounds sum and nothing limits the level. Most instruments are a function of time handed to
 * addShape, which clips them to the buffer. drums walks through eighth notes at a fixed tempo,
 * while styledTrack walks through beats, records their times and lets addBeat place the
 * instruments of the chosen style. The noise comes from one generator per thread, so a signal's
 * exact samples depend on how much noise that thread drew before.
 */
#include "tests/analysis/GeneratedAudio.h"

#include <cmath>
#include <numbers>
#include <random>

namespace generated
{
namespace
{
// The state lives as long as the thread and moves on with each draw. A second call of drums on the
// same thread therefore gets different noise, while a new thread starts again from the seed.
std::minstd_rand& noiseSource()
{
    thread_local std::minstd_rand source(20261216);
    return source;
}

float whiteNoise()
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(noiseSource());
}

// Adds shape(t) (t in seconds from the start) over length seconds from the position on.
template <typename Shape>
void addShape(std::vector<float>& audio, std::int64_t at, double length, int rate, Shape shape)
{
    // The length is cut to whole samples, 0.2 s at 44100 Hz being 8820, and a sound running past
    // the buffer loses its tail.
    const auto end = std::min<std::int64_t>(static_cast<std::int64_t>(audio.size()), at + static_cast<std::int64_t>(length * rate));
    // A negative position skips the samples before the buffer but keeps their time: with at = -100
    // the first value is shape(100 / rate). The shape is called once per written sample in rising
    // order, which shapes drawing noise or keeping state rely on.
    for (std::int64_t i = std::max<std::int64_t>(at, 0); i < end; ++i)
        audio[static_cast<std::size_t>(i)] += shape(static_cast<double>(i - at) / rate);
}

// The drum kit's kick: a sine falling from 150 Hz to 50 Hz.
void addKick(std::vector<float>& audio, std::int64_t at, double amplitude, int rate)
{
    addShape(audio, at, 0.3, rate, [amplitude](double t) {
        // This is the integral of the frequency 50 + 100 * exp(-t / 0.03), not frequency times t,
        // which would bend the pitch wrongly while it falls. After 0.03 s the pitch has reached
        // about 87 Hz.
        const double phase = 2.0 * std::numbers::pi * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp(-t / 0.03)));
        return static_cast<float>(amplitude * std::sin(phase) * std::exp(-t / 0.08));
    });
}

// A snare (a 180 Hz tone in noise); scale 1 is the drum kit's, smaller scales make a rim or soft clap.
void addSnare(std::vector<float>& audio, std::int64_t at, double scale, int rate)
{
    addShape(audio, at, 0.2, rate, [scale](double t) {
        const double tone = std::sin(2.0 * std::numbers::pi * 180.0 * t);
        return static_cast<float>(scale * (0.3 * tone + 0.4 * whiteNoise()) * std::exp(-t / 0.05));
    });
}

void addClosedHat(std::vector<float>& audio, std::int64_t at, double amplitude, int rate)
{
    addShape(audio, at, 0.05, rate, [amplitude](double t) { return static_cast<float>(amplitude * whiteNoise() * std::exp(-t / 0.01)); });
}

// Noise without its low end (each value minus the one before) ringing for a tenth of a second.
void addOpenHat(std::vector<float>& audio, std::int64_t at, double amplitude, int rate)
{
    // addShape calls one copy of this lambda for the whole sound, so before carries over from
    // sample to sample. It starts at zero, which leaves the first noise value unchanged; later
    // differences can reach twice the amplitude.
    addShape(audio, at, 0.3, rate, [amplitude, before = 0.0f](double t) mutable {
        const float noise = whiteNoise();
        const float bright = noise - before;
        before = noise;
        return static_cast<float>(amplitude * bright * std::exp(-t / 0.09));
    });
}

// Sines at the given frequencies that rise over attack seconds and then decay with tau.
void addChord(std::vector<float>& audio, std::int64_t at, std::initializer_list<double> hz, double amplitude,
              double attack, double tau, double length, int rate)
{
    const std::vector<double> tones(hz);
    // Capturing by reference works because addShape finishes with the lambda before it returns.
    addShape(audio, at, length, rate, [&](double t) {
        double sum = 0.0;
        for (const double f : tones)
            sum += std::sin(2.0 * std::numbers::pi * f * t);
        // The sum is not divided by the number of tones, so four tones at amplitude 0.08 can peak
        // near 0.32. The attack must be above zero, or the first sample would be 0 / 0.
        return static_cast<float>(amplitude * sum * std::min(t / attack, 1.0) * std::exp(-t / tau));
    });
}

void addBass(std::vector<float>& audio, std::int64_t at, int rate)
{
    addChord(audio, at, {55.0}, 0.4, 0.005, 0.06, 0.25, rate);
}

void addStab(std::vector<float>& audio, std::int64_t at, int rate)
{
    addChord(audio, at, {261.6, 329.6, 392.0, 523.3}, 0.08, 0.002, 0.05, 0.2, rate);
}

void addPad(std::vector<float>& audio, std::int64_t at, double seconds, int rate)
{
    // With a decay four times the length, the chord still has about 78 percent of its envelope
    // when it stops. A pad of one bar therefore holds until the next one fades in.
    addChord(audio, at, {220.0, 277.2, 329.6}, 0.06, 0.4, 4.0 * seconds, seconds, rate);
}

void addEighthHats(std::vector<float>& audio, std::int64_t on, std::int64_t off, double onLevel, double offLevel)
{
    addClosedHat(audio, on, onLevel, sampleRate);
    addClosedHat(audio, off, offLevel, sampleRate);
}

// One beat of a style: n counts the beats from the first, on and off are the sample positions of the
// beat and of its offbeat eighth.
void addBeat(std::vector<float>& audio, Style style, int n, std::int64_t on, std::int64_t off, double beatSeconds)
{
    // n counts from zero, so inBar 1 and 3 are the beats a musician calls 2 and 4.
    const int inBar = n % 4;
    const bool backbeat = inBar % 2 == 1;
    switch (style)
    {
    case Style::fourOnTheFloor:
        // Bars count from zero here: beats 32 to 39 have no kick while the other instruments play
        // on, and the kick returns at beat 40.
        if (n / 4 != 8 && n / 4 != 9)
            addKick(audio, on, 0.8, sampleRate);
        if (backbeat)
            addSnare(audio, on, 0.8, sampleRate);
        addOpenHat(audio, off, 0.5, sampleRate);
        addBass(audio, off, sampleRate);
        addStab(audio, off, sampleRate);
        break;
    case Style::straightHipHop:
    // Both styles share this branch because the swing is already contained in off.
    case Style::swungHipHop:
        if (inBar == 0)
            addKick(audio, on, 0.8, sampleRate);
        if (inBar == 1 || inBar == 2)
            addKick(audio, off, 0.8, sampleRate);
        if (backbeat)
            addSnare(audio, on, 1.0, sampleRate);
        addEighthHats(audio, on, off, 0.15, 0.1);
        break;
    case Style::downtempo:
        if (!backbeat)
            addKick(audio, on, 0.3, sampleRate);
        else
            addSnare(audio, on, 0.4, sampleRate);
        addEighthHats(audio, on, off, 0.06, 0.04);
        // The pad lasts the whole bar, 2 s at 120 BPM, and addShape shortens it if the track ends
        // first.
        if (inBar == 0)
            addPad(audio, on, 4.0 * beatSeconds, sampleRate);
        break;
    case Style::withoutKick:
        if (backbeat)
            addSnare(audio, on, 0.7, sampleRate);
        // On and off are equally loud, so the hats give no hint which eighth is the beat; that is
        // left to the snare and the pad.
        addEighthHats(audio, on, off, 0.08, 0.08);
        if (inBar == 0)
            addPad(audio, on, 4.0 * beatSeconds, sampleRate);
        break;
    }
}
} // namespace

std::vector<float> silence(double seconds, int rate)
{
    return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

void addClick(std::vector<float>& audio, std::int64_t at, float amplitude)
{
    constexpr float pulse[] = {1.0f, 1.0f, -0.8f, -0.8f, 0.5f, 0.5f, -0.3f, -0.3f};
    // The pulse is cut at the end of the buffer. The start is not clipped as in addShape, so the
    // position must be zero or more.
    for (std::size_t i = 0; i < std::size(pulse) && at + static_cast<std::int64_t>(i) < static_cast<std::int64_t>(audio.size()); ++i)
        audio[static_cast<std::size_t>(at) + i] += amplitude * pulse[i];
}

void addHit(std::vector<float>& audio, std::int64_t at, float amplitude, int rate)
{
    addShape(audio, at, 0.08, rate, [&](double t) { return amplitude * whiteNoise() * static_cast<float>(std::exp(-t / 0.01)); });
}

std::vector<std::int64_t> addClickTrain(std::vector<float>& audio, double bpm, double from, float amplitude, int rate)
{
    std::vector<std::int64_t> positions;
    for (double t = from; t * rate < static_cast<double>(audio.size()); t += 60.0 / bpm)
    {
        // Rounding happens per click from the running time, so it does not add up: at 87 BPM and
        // 44100 Hz the spacing of 30413.8 samples gives steps of 30414 and sometimes 30413.
        positions.push_back(static_cast<std::int64_t>(std::llround(t * rate)));
        addClick(audio, positions.back(), amplitude);
    }
    return positions;
}

void addNoise(std::vector<float>& audio, float amplitude)
{
    for (float& sample : audio)
        sample += amplitude * whiteNoise();
}

std::vector<float> drums(double seconds, int rate)
{
    std::vector<float> audio = silence(seconds, rate);
    const double eighth = 0.25;
    for (int step = 0; step * eighth < seconds; ++step)
    {
        const auto at = static_cast<std::int64_t>(step * eighth * rate);
        // Steps are eighths, so steps 0 and 4 are beats 1 and 3, and steps 2 and 6 are beats 2 and
        // 4.
        if (step % 4 == 0)
            addKick(audio, at, 0.8, rate);
        if (step % 4 == 2)
            addSnare(audio, at, 1.0, rate);
        addClosedHat(audio, at, 0.15, rate);
    }
    return audio;
}

StyledTrack styledTrack(Style style, double bpm, double seconds, double leadIn)
{
    StyledTrack track{silence(leadIn + seconds), {}};
    const double beat = 60.0 / bpm;
    // Half a beat plus a sixth puts the swung offbeat at two thirds of the beat, the last note of
    // a triplet.
    const double late = style == Style::swungHipHop ? beat / 6.0 : 0.0;
    const auto sampleAt = [](double t) { return static_cast<std::int64_t>(std::llround(t * sampleRate)); };
    for (int n = 0; n * beat < seconds; ++n)
    {
        const double on = leadIn + n * beat;
        // The time is taken back from the rounded sample, so the listed beat is exactly where its
        // sounds start.
        track.beats.push_back(static_cast<double>(sampleAt(on)) / sampleRate);
        addBeat(track.audio, style, n, sampleAt(on), sampleAt(on + beat / 2.0 + late), beat);
    }
    return track;
}
} // namespace generated
