#pragma once

#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/ToolRunner.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// A current library whose tracks point at audio files that the test makes with sox in its HOME.
class ClipLibrary : public RepositoryFixture
{
protected:
    ClipLibrary() { MusicRepository::setCurrent(repository.get()); }
    ~ClipLibrary() override { MusicRepository::setCurrent(nullptr); }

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

    juce::int64 addTrackAt(const juce::String& title, const juce::String& location, const juce::String& globalId = {})
    {
        tl::TrackMd track = makeTrack(title);
        track.location = location;
        track.global_id = globalId;
        return addTrack(track);
    }
};
