// CPU per 64-frame engine block for mixer graphs of 1, 2 and 8 streams, without the cost of the
// sine generators that feed them: the same generators are run alone, alternated with the graph, and
// their time is taken off: per graph, the generators' min from the graph's min and their median from
// the graph's median over ten runs, as a share of one block's real-time budget at 44.1 kHz
// (64 / 44100 s = 1.45 ms).
#include "tests/audioengine/StreamGraph.h"
#include "bench/AlternatedPairs.h"

#include <deque>
#include <memory>
#include <vector>

namespace
{
using namespace vexolin::audioengine;

constexpr double blockBudgetSeconds = 64.0 / 44100.0;
constexpr int blocksPerRun = 100000;
constexpr int runs = 10;
float sink = 0.0f;

// The graph's generators alone: one sine injector per stream, each into its own buffer.
struct Generators
{
    explicit Generators(int streams)
    {
        for (int k = 0; k < streams; ++k)
        {
            sines.push_back(std::make_unique<SineInjectorAudioProcess>("Sine"));
            sines.back()->setSweep(1000.0, 1000.0, 1.0);
            sines.back()->prepare(testing::StreamGraph::blockSize, false);
            buffers.emplace_back(2, testing::StreamGraph::blockSize);
        }
    }
    void renderBlock()
    {
        for (std::size_t k = 0; k < sines.size(); ++k)
        {
            silence.silent = true;
            silence.validLength = testing::StreamGraph::blockSize;
            sines[k]->process(silence, buffers[k], nullptr, nullptr);
            sink += buffers[k].channels[0][0];
        }
    }

    std::vector<std::unique_ptr<SineInjectorAudioProcess>> sines;
    std::deque<AudioProcessBuffer> buffers; // buffers neither copy nor move
    AudioProcessBuffer silence{2, testing::StreamGraph::blockSize};
};
} // namespace

int main()
{
    std::printf("%-10s %14s %14s\n", "streams", "budget_min", "budget_median");
    for (const int streams : {1, 2, 8})
    {
        testing::StreamGraph graph(streams, 1000.0);
        Generators generators(streams);
        std::vector<double> graphTimes, generatorTimes;
        for (int run = 0; run < runs; ++run)
        {
            graphTimes.push_back(alternated_pairs::secondsOf([&] {
                for (int block = 0; block < blocksPerRun; ++block)
                    sink += graph.renderBlock().channels[0][0];
            }));
            generatorTimes.push_back(alternated_pairs::secondsOf([&] {
                for (int block = 0; block < blocksPerRun; ++block)
                    generators.renderBlock();
            }));
        }
        const auto share = [](double graphSeconds, double generatorSeconds) {
            return 100.0 * (graphSeconds - generatorSeconds) / blocksPerRun / blockBudgetSeconds;
        };
        std::printf("%-10d %13.4f%% %13.4f%%\n", streams,
                    share(*std::min_element(graphTimes.begin(), graphTimes.end()),
                          *std::min_element(generatorTimes.begin(), generatorTimes.end())),
                    share(alternated_pairs::median(graphTimes), alternated_pairs::median(generatorTimes)));
    }
    return sink == 12345.0f ? 1 : 0;
}
