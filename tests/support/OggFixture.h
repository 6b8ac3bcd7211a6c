#pragma once

#include "tests/support/FileBytes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Ogg Vorbis files made at test time by the real encoder: seconds of stereo 44.1 kHz noise (at
// -q 10 one second takes about 11 pages), with comments set by vorbiscomment.
inline juce::File makeOggVorbisFile(const juce::File& folder, double seconds, const juce::StringArray& comments = {})
{
    const juce::File raw = folder.getChildFile("noise.raw");
    const juce::File ogg = folder.getNonexistentChildFile("noise", ".ogg");
    std::vector<std::int16_t> samples(std::size_t(seconds * 44100) * 2);
    std::uint32_t state = 12345;
    for (auto& sample : samples)
        sample = std::int16_t((state = state * 1664525u + 1013904223u) >> 16);
    raw.replaceWithData(samples.data(), samples.size() * sizeof(std::int16_t));

    const auto run = [](const juce::StringArray& arguments) {
        juce::ChildProcess process;
        return process.start(arguments, 0) && process.waitForProcessToFinish(30000) && process.getExitCode() == 0;
    };
    bool made = run({"oggenc", "-Q", "--raw", "--raw-rate=44100", "--raw-chan=2", "-q", "10", "-o",
                     ogg.getFullPathName(), raw.getFullPathName()});
    if (made && !comments.isEmpty())
    {
        juce::StringArray arguments{"vorbiscomment", "-w"};
        for (const auto& comment : comments)
            arguments.addArray({"-t", comment});
        arguments.add(ogg.getFullPathName());
        made = run(arguments);
    }
    raw.deleteFile();
    return made ? ogg : juce::File();
}
