#pragma once

#include "tests/support/FlacFixture.h"

#include <cstdlib>

// One minute of stereo 16-bit noise at 44.1 kHz as FLAC, made once for the whole run, removed at exit.
struct MinuteOfFlac
{
    static constexpr int frames = 60 * 44100;

    juce::TemporaryFile folder;
    juce::File flac;

    MinuteOfFlac()
    {
        folder.getFile().createDirectory();
        flac = makeFlacFile(folder.getFile(), {16, 2, 44100, 60.0, {}});
        if (!flac.existsAsFile())
            std::abort();
    }
    ~MinuteOfFlac() { folder.getFile().deleteRecursively(); }

    static const MinuteOfFlac& get()
    {
        static const MinuteOfFlac file;
        return file;
    }
};
