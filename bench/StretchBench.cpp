// The converter and the time stretch in process, in 64-frame blocks over the same minute of stereo
// pink noise, beside the libraries that do the same work, in alternated pairs: the converter at
// speeds 0.5, 1.0001 and 2 beside libsamplerate's linear converter (src_process, SRC_LINEAR), and
// the stretch at tempo 0.8 and 1.2 beside SoundTouch. Usage: stretch_bench [pairs] (10 when not given).
#include "audioengine/resampling/ISRCImpl.h"
#include "audioengine/resampling/SampleRateConverter.h"
#include "audioengine/stretch/TimeStretch.h"
#include "bench/AlternatedPairs.h"
#include "tests/support/ToolRunner.h"

#include <SoundTouch.h>
#include <samplerate.h>

#include <cstdlib>
#include <cstring>

using namespace vexolin::audioengine;

namespace
{
constexpr int blockFrames = 64;

// One minute of pink noise, planar for the engine and interleaved for the libraries.
struct Minute
{
    juce::AudioBuffer<float> planar;
    std::vector<float> interleaved;
    int frames = 0;

    Minute()
    {
        const std::string raw = runTool(
            "sox", {"-R", "-n", "-r", "44100", "-c", "2", "-t", "f32", "-", "synth", "60", "pinknoise", "vol", "0.5"});
        frames = int(raw.size() / (2 * sizeof(float)));
        interleaved.resize(2 * std::size_t(frames));
        std::memcpy(interleaved.data(), raw.data(), interleaved.size() * sizeof(float));
        planar.setSize(2, frames);
        for (int i = 0; i < frames; ++i)
            for (int channel = 0; channel < 2; ++channel)
                planar.setSample(channel, i, interleaved[2 * std::size_t(i) + std::size_t(channel)]);
    }
};

float sink = 0.0f; // keeps the outputs alive

// Plays the whole minute through stage at speed and tempo in engine blocks.
void playThrough(IStretchableAudio& stage, double speed, double tempo, int sourceFrames)
{
    float left[blockFrames], right[blockFrames];
    const double advance = blockFrames * speed * tempo;
    bool first = true;
    for (double position = 0.0; position + advance < sourceFrames; position += advance, first = false)
        stage.process(position, speed, tempo, left, right, blockFrames, first);
    sink += left[0] + right[0];
}

void ourConverter(const Minute& minute, double speed)
{
    juce::MemoryAudioSource source(const_cast<juce::AudioBuffer<float>&>(minute.planar), false);
    const auto kernel = createDefaultResampler(2000, 256);
    SampleRateConverter converter(kernel.get());
    converter.setInputReader(&source, 44100.0f, 44100.0f);
    playThrough(converter, speed, 1.0, minute.frames);
}

// libsamplerate's linear converter asked for 64 output frames at a time from the input onwards.
void libsamplerateConverter(const Minute& minute, double speed)
{
    int error = 0;
    SRC_STATE* state = src_new(SRC_LINEAR, 2, &error);
    float out[2 * blockFrames];
    SRC_DATA data{};
    data.src_ratio = 1.0 / speed;
    data.data_out = out;
    data.output_frames = blockFrames;
    long consumed = 0;
    while (consumed < minute.frames && error == 0)
    {
        data.data_in = minute.interleaved.data() + 2 * consumed;
        data.input_frames = std::min<long>(long(blockFrames * speed) + 2, minute.frames - consumed);
        error = src_process(state, &data);
        consumed += data.input_frames_used;
        if (data.input_frames_used == 0 && data.output_frames_gen == 0)
            break;
    }
    sink += out[0];
    src_delete(state);
    if (error != 0)
        std::abort();
}

void ourStretch(const Minute& minute, double tempo)
{
    juce::MemoryAudioSource source(const_cast<juce::AudioBuffer<float>&>(minute.planar), false);
    const auto kernel = createDefaultResampler(2000, 256);
    SampleRateConverter converter(kernel.get());
    converter.setInputReader(&source, 44100.0f, 44100.0f);
    TimeStretch stretch(nullptr, false);
    stretch.setInput(&converter);
    playThrough(stretch, 1.0, tempo, minute.frames);
}

// SoundTouch fed 64 input frames at a time, its output taken 64 frames at a time.
void soundTouchStretch(const Minute& minute, double tempo)
{
    soundtouch::SoundTouch stretch;
    stretch.setSampleRate(44100);
    stretch.setChannels(2);
    stretch.setTempo(tempo);
    float out[2 * blockFrames];
    for (int frame = 0; frame + blockFrames <= minute.frames; frame += blockFrames)
    {
        stretch.putSamples(minute.interleaved.data() + 2 * std::size_t(frame), blockFrames);
        while (stretch.receiveSamples(out, blockFrames) == blockFrames)
        {
        }
    }
    sink += out[0];
}
} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 10;
    const Minute minute;
    alternated_pairs::printHeader("libsamplerate SRC_LINEAR in process, 64-frame blocks");
    for (const double speed : {0.5, 1.0001, 2.0})
        alternated_pairs::compare(
            "converter_speed_" + juce::String(speed).toStdString(), pairs, [&] { ourConverter(minute, speed); },
            [&] { libsamplerateConverter(minute, speed); });
    alternated_pairs::printHeader("SoundTouch in process, 64-frame blocks");
    for (const double tempo : {0.8, 1.2})
        alternated_pairs::compare(
            "stretch_tempo_" + juce::String(tempo).toStdString(), pairs, [&] { ourStretch(minute, tempo); },
            [&] { soundTouchStretch(minute, tempo); });
    return sink == 12345.0f ? 1 : 0;
}
