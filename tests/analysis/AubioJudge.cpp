#include "tests/analysis/AubioJudge.h"

#include "tests/analysis/GeneratedAudio.h"
#include "tests/support/ToolRunner.h"

#include <fstream>
#include <sstream>

std::filesystem::path writeWavFile(const std::vector<float>& audio, const std::filesystem::path& folder,
                                   const std::string& name)
{
    const std::filesystem::path raw = folder / (name + ".f32");
    const std::filesystem::path wav = folder / (name + ".wav");
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size() * sizeof(float)));
    runTool("sox", {"-t", "f32", "-r", std::to_string(generated::sampleRate), "-c", "1", raw.string(), "-b", "16", wav.string()});
    std::filesystem::remove(raw);
    return wav;
}

std::vector<double> aubioTimes(const std::string& command, const std::filesystem::path& wav)
{
    std::istringstream lines(runTool("aubio", {command, wav.string()}));
    std::vector<double> times;
    for (double seconds = 0.0; lines >> seconds;)
        times.push_back(seconds);
    return times;
}
