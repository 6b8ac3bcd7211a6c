#pragma once

#include "audioengine/graph/EngineGlobals.h"
#include "exchange/mixexport/MixExportManager.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "tests/mixmodel/support/ClipLibrary.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/support/StubApplication.h"

#include <memory>
#include <string>

// Mixes over sox-made tracks of a real library, exported at 44100 Hz with the progress tabs recorded,
// under an application named as the program is.
class MixExportFixture : public ClipLibrary
{
protected:
    StubApplication application{"0", "Vantrelle Editor"};
    RecordingProgressPool pool;

    MixExportFixture()
    {
        vexolin::audioengine::setEngineSampleRate(44100.0);
        clipSwitches::useNormalization = false;
        VantrelleHolder::getInstance()->setProgressPoolComponent(&pool);
    }
    ~MixExportFixture() override
    {
        VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr);
        clipSwitches::useNormalization = true;
    }

    // A clip of the library track at path, on lane from start (in samples).
    AudioClip& placeClip(MixDocument& mix, const juce::String& path, int lane, double start)
    {
        AudioClip& clip = addClip(mix, start, start, addTrackAt(juce::File(path).getFileNameWithoutExtension(), path));
        clip.setChannel(lane);
        return clip;
    }

    // A 10 s stereo 44100 Hz FLAC of a 440 Hz sine at -6 dBFS.
    static juce::String tenSecondTone() { return soxFile("tone.flac", 44100, {"10", "sine", "440", "vol", "-6dB"}); }

    std::unique_ptr<MixDocument> oneClipMix(const juce::String& path)
    {
        auto mix = std::make_unique<MixDocument>("");
        placeClip(*mix, path, 0, 0);
        return mix;
    }

    // The length in samples of the file as a clip plays it.
    juce::int64 clipLength(const juce::String& path)
    {
        AudioClip alone;
        loadClip(alone, path);
        return static_cast<juce::int64>(alone.getLength());
    }

    // Starts the export and waits for its thread to end.
    static void exportAndWait(MixExportManager& manager, std::unique_ptr<MixDocument> mix, const juce::File& target)
    {
        ASSERT_TRUE(manager.startExport(-1, -1, mix.release(), target));
        ASSERT_TRUE(manager.waitForThreadToExit(60000));
    }

    static std::string pathOf(const juce::File& file) { return file.getFullPathName().toStdString(); }
};
