#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/AudioEngine.h"
#include "audioengine/processes/AudioProcessMixer.h"
#include "audioengine/processes/CrossfadeAudioProcess.h"
#include "audioengine/processes/SineInjectorAudioProcess.h"
#include "audioengine/processes/VolumeAudioProcess.h"

#include <string>

namespace vexolin::audioengine::testing
{
// An engine whose mixer sums `streams` chains of sine injector (-12 dB, steady `frequency`),
// volume (0 dB) and crossfade lane at level 100: even streams fade in, odd streams fade out, so
// only the even ones sound. Driven offline in 64-sample blocks like the output manager drives it.
class StreamGraph
{
public:
    static constexpr int blockSize = 64;

    StreamGraph(int streams, double frequency)
    {
        auto* mixer = new AudioProcessMixer("Mixer");
        for (int k = 0; k < streams; ++k)
        {
            auto* stream = new StreamedAudioProcess("Stream" + std::to_string(k));
            auto* sine = new SineInjectorAudioProcess("Sine");
            sine->setSweep(frequency, frequency, 1.0);
            stream->addProcess(sine);
            stream->addProcess(new VolumeAudioProcess("Volume", -100.0f, 6.0f));
            auto* fade = new CrossfadeAudioProcess("x-fade", k % 2 == 1);
            fade->level.setRealValue(100.0f);
            stream->addProcess(fade);
            mixer->addProcess(stream);
        }
        engine.addProcess(mixer);
        engine.prepare(blockSize, false);
        engine.reset();
    }

    // One block rendered from silence; the result stays valid until the next call.
    const AudioProcessBuffer& renderBlock()
    {
        in.silent = true;
        in.validLength = blockSize;
        out.silent = true;
        engine.process(in, out, nullptr, nullptr);
        return out;
    }

    AudioEngine engine;

private:
    AudioProcessBuffer in{2, blockSize};
    AudioProcessBuffer out{2, blockSize};
};
} // namespace vexolin::audioengine::testing
