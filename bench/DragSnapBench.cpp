// The snap points of a drag over a mix of 200 tracks zoomed out to show all of it (each track's
// edges and its beat grid of beats and half beats), built as the press builds them, and one step's
// snap search over them. The press runs once per drag; a step must stay well under a 16 ms frame.
#include "mixeditor/timeline/DragArithmetic.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int trackCount = 200;
constexpr double rate = 44100.0;
constexpr double trackLength = 240.0 * rate;        // four minutes
constexpr double crossfade = 16.0 * rate;           // overlap of neighbours
constexpr double halfBeat = 60.0 / 128.0 / 2 * rate; // 128 BPM, lines every half beat

struct Track
{
    double start;
    GridLines lines;
};

std::vector<Track> zoomedOutMix()
{
    std::vector<Track> tracks;
    for (int i = 0; i < trackCount; ++i)
    {
        Track track{i * (trackLength - crossfade), {}};
        for (int n = 0; n * halfBeat < trackLength; ++n)
            track.lines.push_back({n * halfBeat, n % 2 == 0});
        tracks.push_back(std::move(track));
    }
    return tracks;
}

SnapPoints buildPoints(const std::vector<Track>& tracks, std::size_t dragged, double visibleEnd)
{
    SnapPoints points;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        if (i == dragged)
            continue;
        const Track& track = tracks[i];
        addSnapPoint(points, track.start, 1);
        addSnapPoint(points, track.start + trackLength, 1);
        addGridLineSnapPoints(points, track.lines, track.start, -track.start, visibleEnd - track.start);
    }
    return points;
}

void buildSnapPointsOfZoomedOutMix(benchmark::State& state)
{
    const auto tracks = zoomedOutMix();
    const double visibleEnd = tracks.back().start + trackLength;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildPoints(tracks, trackCount / 2, visibleEnd));
}

void snapStepOfZoomedOutMix(benchmark::State& state)
{
    const auto tracks = zoomedOutMix();
    const SnapPoints points = buildPoints(tracks, trackCount / 2, tracks.back().start + trackLength);
    const double pixelSamples = (tracks.back().start + trackLength) / 1000.0; // 1000 pixels wide
    double start = tracks[trackCount / 2].start;
    for (auto _ : state)
    {
        std::vector<double> candidates{start, start + 1234.0};
        benchmark::DoNotOptimize(findSnap(points, candidates, 5 * pixelSamples, {}));
        start += pixelSamples;
    }
}
} // namespace

BENCHMARK(buildSnapPointsOfZoomedOutMix)->Unit(benchmark::kMillisecond);
BENCHMARK(snapStepOfZoomedOutMix)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
