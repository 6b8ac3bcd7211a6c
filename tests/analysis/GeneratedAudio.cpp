#include "tests/analysis/GeneratedAudio.h"

#include <cmath>
#include <numbers>
#include <random>

namespace generated
{
namespace
{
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
    const auto end = std::min<std::int64_t>(static_cast<std::int64_t>(audio.size()), at + static_cast<std::int64_t>(length * rate));
    for (std::int64_t i = std::max<std::int64_t>(at, 0); i < end; ++i)
        audio[static_cast<std::size_t>(i)] += shape(static_cast<double>(i - at) / rate);
}
} // namespace

std::vector<float> silence(double seconds, int rate)
{
    return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

void addClick(std::vector<float>& audio, std::int64_t at, float amplitude)
{
    constexpr float pulse[] = {1.0f, 1.0f, -0.8f, -0.8f, 0.5f, 0.5f, -0.3f, -0.3f};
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
        if (step % 4 == 0)
            addShape(audio, at, 0.3, rate, [](double t) {
                const double phase = 2.0 * std::numbers::pi * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp(-t / 0.03)));
                return static_cast<float>(0.8 * std::sin(phase) * std::exp(-t / 0.08));
            });
        if (step % 4 == 2)
            addShape(audio, at, 0.2, rate, [](double t) {
                const double tone = std::sin(2.0 * std::numbers::pi * 180.0 * t);
                return static_cast<float>((0.3 * tone + 0.4 * whiteNoise()) * std::exp(-t / 0.05));
            });
        addShape(audio, at, 0.05, rate, [](double t) { return static_cast<float>(0.15 * whiteNoise() * std::exp(-t / 0.01)); });
    }
    return audio;
}
} // namespace generated
