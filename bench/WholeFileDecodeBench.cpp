// Whole MPEG audio files of five minutes decoded by host_decode (the plug-in host and modules, to
// standard output) beside `mpg123 -q -e f32 -s`, both as whole processes writing to /dev/null, in
// alternated pairs: layer III at 128, 192 and 320 kbit/s and VBR, layer II and layer I.
// Usage: whole_file_decode_bench [pairs] (10 when not given).
#include "bench/AlternatedPairs.h"
#include "tests/plugins/mpeg/Layer1StreamWriter.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace
{
constexpr const char* fiveMinutes = "300";

// Runs the program with its standard output on /dev/null; aborts when it fails.
void runToNull(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    const bool ran = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!ran)
    {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::abort();
    }
}

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Five minutes of layer I at 384 kbit/s: the writer's pseudo-random frames, over and over.
void writeLayer1(const juce::File& file)
{
    const std::vector<uint8_t> frames = mpegtest::writeLayer1Stream({"bench", 3, 0, 12, 0, 0});
    juce::FileOutputStream out(file);
    out.truncate();
    for (int written = 0; written < 300 * 44100; written += 40 * 384)
        out.write(frames.data(), frames.size());
}
} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 10;
    const juce::File host = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile("host_decode");
    juce::TemporaryFile folderName;
    const juce::File folder = folderName.getFile();
    folder.createDirectory();
    const juce::File wav = folder.getChildFile("music.wav");
    // Pink noise under a slow sweep: a spectrum that keeps every encoder's bits busy.
    if (!runToolQuietly("sox", {"-R", "-n", "-r", "44100", "-c", "2", "-b", "16", pathOf(wav), "synth", fiveMinutes,
                                "pinknoise", "sine", "60-6000", "vol", "0.5"}))
        std::abort();
    const struct
    {
        const char* name;
        const char* encoder;
        std::vector<std::string> options;
    } encodings[] = {
        {"layer3_128", "lame", {"-b", "128"}}, {"layer3_192", "lame", {"-b", "192"}},
        {"layer3_320", "lame", {"-b", "320"}}, {"layer3_vbr_v2", "lame", {"-V", "2"}},
        {"layer2_192", "twolame", {"-b", "192"}},
    };
    std::vector<std::pair<std::string, juce::File>> files;
    for (const auto& encoding : encodings)
    {
        const juce::File file = folder.getChildFile(std::string(encoding.name) + ".mpa");
        std::vector<std::string> arguments{"--quiet"};
        arguments.insert(arguments.end(), encoding.options.begin(), encoding.options.end());
        arguments.insert(arguments.end(), {pathOf(wav), pathOf(file)});
        if (!runToolQuietly(encoding.encoder, arguments))
            std::abort();
        files.emplace_back(encoding.name, file);
    }
    files.emplace_back("layer1_384", folder.getChildFile("layer1.mp1"));
    writeLayer1(files.back().second);

    alternated_pairs::printHeader("mpg123 -q -e f32 -s FILE > /dev/null; ours: host_decode FILE > /dev/null");
    for (const auto& [name, file] : files)
        alternated_pairs::compare(
            name, pairs, [&, file = file] { runToNull({pathOf(host), pathOf(file)}); },
            [&, file = file] { runToNull({"mpg123", "-q", "-e", "f32", "-s", pathOf(file)}); });
    folder.deleteRecursively();
    return 0;
}
