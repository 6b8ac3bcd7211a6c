/*
 * Makes test signals with sox, decodes files with mpg123 for reference samples, and moves whole
 * files between disk and memory. Generated signals stay in one folder under HOME and are reused by
 * name. A failed signal command is not reported by makeSignal, while a failed reference decode
 * gives an empty vector.
 */
#include "tests/plugins/mpeg/AudioTools.h"

#include "tests/support/ToolRunner.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace mpegtest
{
std::filesystem::path scratchFolder()
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "mpeg";
    std::filesystem::create_directories(folder);
    return folder;
}

bool run(const std::string& command)
{
    // Words split at whitespace and quotes mean nothing, so an argument, paths included, cannot
    // contain a blank.
    std::istringstream words(command);
    std::vector<std::string> arguments{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    if (arguments.empty())
        return false;
    const std::string program = arguments.front();
    arguments.erase(arguments.begin());
    return runToolQuietly(program, arguments);
}

std::vector<uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path makeSignal(int sampleRate, int channels)
{
    const auto file = scratchFolder() / ("signal-" + std::to_string(sampleRate) + "-" + std::to_string(channels) + ".wav");
    // The name carries the rate and channel count, the only inputs that vary, so an existing file
    // can be reused. The -R option keeps the noise the same from run to run.
    if (!std::filesystem::exists(file))
        run("sox -R -n -r " + std::to_string(sampleRate) + " -c " + std::to_string(channels) + " -b 16 " + file.string()
            + " synth 1.5 sine 100-9000" + (channels == 2 ? " square 220" : "")
            + " synth 1.5 pinknoise mix tremolo 5 95 vol 0.6");
    return file;
}

std::vector<float> referenceDecode(const std::filesystem::path& file)
{
    try
    {
        const std::string bytes = runTool("mpg123", {"-q", "--no-gapless", "--stereo", "-e", "f32", "-s", file.string()});
        // Division drops an incomplete last float: 10 bytes give 2 samples.
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
    catch (const std::runtime_error&)
    {
        return {};
    }
}
} // namespace mpegtest
