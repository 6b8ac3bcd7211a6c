// A 500 MB track file sent as one multipart POST to a loopback server that reads and drops the body,
// beside `curl -F track=@FILE` to the same server. Counters: "MB_per_s" (the uploader's),
// "curl_MB_per_s" (the tool's, including its start), "vs_curl" (the uploader's rate divided by the
// tool's) and "peak_rss_growth_MB" (how far the process's peak resident size, getrusage, rose
// during the upload: the file is streamed, never held).
#include "BenchFolder.h"
#include "SecondsOf.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ToolRunner.h"
#include "webservice/upload/HttpLibraryScope.h"
#include "webservice/upload/IPublishStackLog.h"
#include "webservice/upload/MultipartUploader.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{
constexpr juce::int64 fileBytes = 500LL << 20;
constexpr double megabyte = 1 << 20;

class DroppedStackLog : public IPublishStackLog
{
public:
    void appendToStackLog(const juce::String&) override {}
    void flushStackLog() override {}
};

juce::File makeTrackFile(const juce::File& folder)
{
    const juce::File file = folder.getChildFile("track.mp3");
    juce::FileOutputStream out(file);
    juce::MemoryBlock block(1 << 20);
    juce::Random random(47);
    for (juce::int64 written = 0; written < fileBytes; written += juce::int64(block.getSize()))
    {
        random.fillBitsRandomly(block.getData(), block.getSize());
        out.write(block.getData(), block.getSize());
    }
    return file;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_UploadFiveHundredMegabytes(benchmark::State& state)
{
    const web::HttpLibraryScope httpLibrary;
    const juce::File folder = makeBenchFolder("multipart-upload-bench");
    const juce::File track = makeTrackFile(folder);
    LoopbackHttpServer server;
    server.readBodies(1 << 20, 0, false);
    server.answerWith("<r result=\"true\"/>");
    DroppedStackLog stackLog;
    MultipartUploader uploader(stackLog);
    const MultipartUploader::Fields fields{{"username", "bench"}, {"license", "1"}, {"checksum", "0"}};

    const double peakBefore = peakResidentMegabytes();
    double seconds = 0.0;
    for (auto _ : state)
        seconds += secondsOf([&] { uploader.startUpload(server.address("/SendTrackScriptUrl"), fields, track, "track"); });
    const double peakGrowth = peakResidentMegabytes() - peakBefore;
    const double ownRate = double(fileBytes) / megabyte / (seconds / double(state.iterations()));

    const double curlSeconds = secondsOf([&] {
        runTool("curl", {"-s", "-o", "/dev/null", "-F", "username=bench", "-F", "track=@" + track.getFullPathName().toStdString(),
                         server.address("/SendTrackScriptUrl")});
    });
    const double curlRate = double(fileBytes) / megabyte / curlSeconds;
    if (server.requests().back().bodyLength < size_t(fileBytes))
        state.SkipWithError("the server did not receive the whole file");
    state.counters["MB_per_s"] = ownRate;
    state.counters["curl_MB_per_s"] = curlRate;
    state.counters["vs_curl"] = ownRate / curlRate;
    state.counters["peak_rss_growth_MB"] = peakGrowth;
    folder.deleteRecursively();
}
BENCHMARK(BM_UploadFiveHundredMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
