#pragma once

#include "mixmodel/clip/AudioClip.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// A current library whose tracks point at audio files that the test makes with sox in its HOME.
class ClipLibrary : public CurrentRepositoryFixture
{
protected:
    static juce::File homeFile(const juce::String& name)
    {
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    }

    // A stereo 16-bit WAV made by sox with the given synth arguments (after "synth").
    static juce::String soxFile(const juce::String& name, int rate, const std::vector<std::string>& synth)
    {
        const juce::String path = homeFile(name).getFullPathName();
        std::vector<std::string> arguments{"-n", "-r", std::to_string(rate), "-c", "2", "-b", "16",
                                           path.toStdString(), "synth"};
        arguments.insert(arguments.end(), synth.begin(), synth.end());
        EXPECT_TRUE(runToolQuietly("sox", arguments));
        return path;
    }

    // A stereo 32-bit PCM WAV at 44100 Hz written by Python's wave: frame k holds base + step x k
    // in both channels.
    static juce::String pcm32File(const juce::String& name, int frames, int base, int step)
    {
        static const std::string script =
            "import struct, sys, wave\n"
            "name, frames, base, step = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])\n"
            "w = wave.open(name, 'wb')\n"
            "w.setnchannels(2); w.setsampwidth(4); w.setframerate(44100)\n"
            "w.writeframes(b''.join(struct.pack('<ii', base + step * k, base + step * k) for k in range(frames)))\n"
            "w.close()\n";
        const juce::String path = homeFile(name).getFullPathName();
        EXPECT_TRUE(runToolQuietly("python3", {"-c", script, path.toStdString(), std::to_string(frames),
                                               std::to_string(base), std::to_string(step)}));
        return path;
    }

    // Places the file in the library and loads the clip from it as the offline renderer does.
    void loadClip(AudioClip& clip, const juce::String& path, bool asynchronous = false)
    {
        clip.getLocalContext().setLibraryId(addTrackAt(juce::File(path).getFileNameWithoutExtension(), path));
        clip.prepare(64, asynchronous);
    }

    juce::int64 addTrackAt(const juce::String& title, const juce::String& location, const juce::String& globalId = {})
    {
        tl::TrackMd track = makeTrack(title);
        track.location = location;
        track.global_id = globalId;
        return addTrack(track);
    }
};
