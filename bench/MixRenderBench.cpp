// The offline renderer on a ten-minute mix: four clips on alternating lanes (two of them at 48 kHz),
// three transitions, a loop and a reversal, a key shift and a tempo change, and a filter on two
// clips. The render is read as the mix export reads it; its WAV is then encoded by oggenc, the
// export's encoder. "x_realtime" is the mix's length over the render's time, "oggenc_x_realtime"
// the same for the encode, and "render_vs_oggenc" the render's time over the encode's (it should
// be a small fraction). The export's own road, render and Ogg Vorbis encoding in one pass, runs
// beside oggenc -q 6 on the rendered WAV: "export_vs_oggenc" is the export's time over oggenc's.
#include "BenchFolder.h"
#include "SecondsOf.h"
#include "audioengine/effects/FilterAudioProcess.h"
#include "audioengine/playback/MixAudioFormatReader.h"
#include "exchange/mixexport/OggVorbisAudioFormat.h"
#include "exchange/mixexport/OggWriter.h"
#include "exchange/mixexport/RenderMixOffline.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/ToolRunner.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds a mix document from tracks that sox generates, renders it, and compares the cost with
// oggenc's. makeTenMinuteMix lays out the clips and furnish gives each its own processing. The
// first benchmark pulls the mix through a reader into a WAV and encodes that WAV. The second times
// render and encoding together, then renders a WAV again to feed oggenc. Both work in the one
// folder that benchFolder remembers, and each deletes it at its end, so the second creates it
// again before use.
constexpr double rate = 44100.0;
constexpr double clipSeconds = 170.0;
// Clips start at 0, 140, 280 and 420 s. Each lasts 170 s before loops and tempo are counted, so
// neighbours overlap by 30 s and the last ends at 590 s, a little under ten minutes.
constexpr double clipSpacing = 140.0;

struct Track
{
    int sampleRate;
    std::vector<std::string> synth;
};

// Indexed by clip number, like the cases in furnish. Reordering the entries changes which
// processing meets which sample rate.
const Track tracks[] = {{44100, {"sine", "100-2000"}},
                        {48000, {"pinknoise"}},
                        {44100, {"square", "220", "sine", "330"}},
                        {48000, {"sine", "440", "brownnoise"}}};

// The static makes the folder on the first call and keeps its path for the whole run. Later calls
// return the same path without creating the directory again, even after a benchmark has deleted
// it.
juce::File benchFolder()
{
    static const juce::File folder = makeBenchFolder("mix-render-bench");
    return folder;
}

juce::String makeTrackFile(int index)
{
    const juce::File file = benchFolder().getChildFile("track" + juce::String(index) + ".wav");
    // sox reads the options before a file name as that file's format, so rate, channels and bit
    // depth describe the output, while -n stands for an empty input. The effects must follow the
    // name: synth with its length first, then the track's own tones from the table.
    std::vector<std::string> arguments{"-n", "-r", std::to_string(tracks[index].sampleRate), "-c", "2", "-b", "16",
                                       file.getFullPathName().toStdString(), "synth", std::to_string(clipSeconds)};
    arguments.insert(arguments.end(), tracks[index].synth.begin(), tracks[index].synth.end());
    // The low volume leaves headroom where two clips sound together: two peaks of 0.3 add up to
    // about 0.6 before any effect.
    arguments.insert(arguments.end(), {"vol", "0.3"});
    runTool("sox", arguments);
    return file.getFullPathName();
}

// Wraps the filter in an automated process of the same name, and the clip receives the wrapper,
// not the bare filter.
vexolin::audioengine::AudioProcess* filterAt(float knob)
{
    auto* filter = new vexolin::audioengine::FilterAudioProcess("Hi-Lo Cut");
    filter->knob.setRealValue(knob);
    auto* automation = new AutomatedAudioProcess("Hi-Lo Cut");
    automation->addProcess(filter);
    return automation;
}

void furnish(AudioClip& clip, int index)
{
    switch (index)
    {
    case 0: {
        auto* loop = new LoopAudioProcess;
        loop->setStart(30.0 * rate, false, false, false);
        loop->setLength(2.0 * rate);
        loop->setIterations(8);
        clip.addProcess(loop);
        break;
    }
    case 1:
        clip.setKeyEnvelope({{0, 200.0f, 1}});
        clip.addProcess(filterAt(-0.4f));
        break;
    case 2: {
        auto* reversal = new ReversalAudioProcess;
        reversal->setStart(60.0 * rate, false, false, false);
        reversal->setEnd(70.0 * rate);
        clip.addProcess(reversal);
        break;
    }
    default:
        clip.setSpeedMap({{0, 0.97f, 1}});
        clip.addProcess(filterAt(0.3f));
        break;
    }
}

std::unique_ptr<MixDocument> makeTenMinuteMix()
{
    // JUCE ties some of its objects to the message thread. A benchmark runs no message loop, so
    // the calling thread takes that role before the document is made.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    auto mix = std::make_unique<MixDocument>("");
    for (int index = 0; index < 4; ++index)
    {
        const double start = index * clipSpacing * rate;
        AudioClip& clip = addClip(*mix, start, start, index + 1);
        // The lane alternates 0, 1, 0, 1, so two clips that overlap are never on the same one.
        clip.setChannel(index % 2);
        clip.openFile(makeTrackFile(index), false);
        furnish(clip, index);
        // The first clip has no predecessor to blend with, hence three transitions for four clips.
        // Each runs from the new clip's start for 30 s, or 1,323,000 samples, which is the whole
        // overlap.
        if (index > 0)
            addTransition(*mix, start, start + (clipSeconds - clipSpacing) * rate);
    }
    return mix;
}

// Reads the whole mix in the export's chunks into a WAV file; returns the seconds spent reading.
double renderToWav(vexolin::audioengine::MixAudioFormatReader& reader, const juce::File& wav)
{
    // JUCE opens an output stream on an existing file at its end, so a leftover render would
    // otherwise stay in front of the new one.
    wav.deleteFile();
    juce::WavAudioFormat format;
    // The writer takes over the released stream. It is destroyed when the function returns, which
    // completes the WAV before a caller hands it to oggenc.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(wav.createOutputStream().release(), reader.sampleRate, 2, 32, {}, 0));
    juce::AudioBuffer<float> chunk(2, 65536);
    double seconds = 0.0;
    for (juce::int64 at = 0; at < reader.lengthInSamples; at += chunk.getNumSamples())
    {
        // The last chunk is usually short. A mix of 26,019,000 samples takes 397 full chunks of
        // 65,536 and a final one of 1,208.
        const int count = static_cast<int>(std::min<juce::int64>(chunk.getNumSamples(), reader.lengthInSamples - at));
        // Just the read is inside the timer, so the cost of writing the WAV to disk stays out of
        // the render's figure.
        seconds += secondsOf([&] { reader.read(&chunk, 0, count, at, true, true); });
        writer->writeFromAudioSampleBuffer(chunk, 0, count);
    }
    return seconds;
}

void BM_RenderTenMinuteMix(benchmark::State& state)
{
    const juce::File wav = benchFolder().getChildFile("render.wav");
    double renderSeconds = 0.0;
    double mixSeconds = 0.0;
    for (auto _ : state)
    {
        vexolin::audioengine::MixAudioFormatReader reader;
        reader.setMixDocument(makeTenMinuteMix().release());
        reader.setVolume(0.0);
        // The length depends on the document, so it is read after setMixDocument.
        mixSeconds = static_cast<double>(reader.lengthInSamples) / reader.sampleRate;
        renderSeconds = renderToWav(reader, wav);
    }
    const std::string ogg = benchFolder().getChildFile("render.ogg").getFullPathName().toStdString();
    // The tool's time includes starting its process and reading the WAV from disk.
    const double encodeSeconds =
        secondsOf([&] { runTool("oggenc", {"-Q", wav.getFullPathName().toStdString(), "-o", ogg}); });
    state.counters["mix_seconds"] = mixSeconds;
    // A 590 s mix rendered in 5.9 s gives 100.
    state.counters["x_realtime"] = mixSeconds / renderSeconds;
    state.counters["oggenc_x_realtime"] = mixSeconds / encodeSeconds;
    state.counters["render_vs_oggenc"] = renderSeconds / encodeSeconds;
    benchFolder().deleteRecursively();
}
// The loop also runs sox for the tracks and writes the WAV, so the time the library prints is
// longer than the render. The counters carry the result. One iteration fits the loop body, which
// assigns its seconds instead of adding them up.
BENCHMARK(BM_RenderTenMinuteMix)->Unit(benchmark::kMillisecond)->Iterations(1);

// Takes every report and never stops the render.
struct SilentCallback : IRenderingCallback
{
    juce::String getTrackAnalysis(juce::int64) override { return {}; }
    void renderStarted(juce::int64) override {}
    bool renderingProgress(double, int, juce::int64) override { return true; }
    void renderFinished(juce::int64, juce::int64) override {}
};

void BM_ExportTenMinuteMixToOgg(benchmark::State& state)
{
    benchFolder().createDirectory(); // the render benchmark removed it
    const juce::File ogg = benchFolder().getChildFile("export.ogg");
    double exportSeconds = 0.0;
    double mixSeconds = 0.0;
    for (auto _ : state)
    {
        // Built before the timer starts, so generating the tracks does not count as export time.
        auto mix = makeTenMinuteMix();
        ogg.deleteFile();
        auto writer = vexolin::exchange::OggVorbisAudioFormat().createWriterFor(
            ogg.createOutputStream().release(), rate, 2, 16, 0, juce::StringPairArray());
        SilentCallback callback;
        // Destroying the writer is part of the timed work, because it finishes the Ogg stream. It
        // must also happen before soxi opens the file below.
        exportSeconds = secondsOf([&] {
            renderMixOffline(mix.release(), *writer, -6.0, callback);
            writer.reset();
        });
        // The mix was handed to the export, so its length in seconds is taken from the finished
        // file.
        mixSeconds = std::stod(runTool("soxi", {"-D", ogg.getFullPathName().toStdString()}));
    }
    // A fresh mix is needed because the first was released to the export. It gets the same -6.0 as
    // the export, so oggenc encodes comparable material.
    vexolin::audioengine::MixAudioFormatReader reader;
    reader.setMixDocument(makeTenMinuteMix().release());
    reader.setVolume(-6.0);
    const juce::File wav = benchFolder().getChildFile("render.wav");
    renderToWav(reader, wav);
    const std::string reference = benchFolder().getChildFile("reference.ogg").getFullPathName().toStdString();
    const double encodeSeconds = secondsOf(
        [&] { runTool("oggenc", {"-Q", "-q", "6", wav.getFullPathName().toStdString(), "-o", reference}); });
    state.counters["mix_seconds"] = mixSeconds;
    state.counters["export_x_realtime"] = mixSeconds / exportSeconds;
    state.counters["oggenc_q6_x_realtime"] = mixSeconds / encodeSeconds;
    state.counters["export_vs_oggenc"] = exportSeconds / encodeSeconds;
    benchFolder().deleteRecursively();
}
BENCHMARK(BM_ExportTenMinuteMixToOgg)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
