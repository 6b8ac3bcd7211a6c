// Whole mixes rendered to WAV files through the offline renderer, their clips loaded from a real
// library, and judged by sox: a lone clip nulls against its source, and a mix with a transition
// renders the same bytes after a trip through its file form.
#include "audioengine/playback/MixAudioFormatReader.h"
#include "tests/mixmodel/support/ClipLibrary.h"
#include "tests/mixmodel/support/MixDocumentSample.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>

using vexolin::audioengine::MixAudioFormatReader;

namespace
{
// The whole mix at 0 dB into a 32-bit float WAV.
void renderToWav(MixDocument* mix, const juce::File& file)
{
    MixAudioFormatReader reader;
    reader.setMixDocument(mix);
    reader.setVolume(0.0);
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(file.createOutputStream().release(), reader.sampleRate, 2, 32, {}, 0));
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->writeFromAudioReader(reader, 0, reader.lengthInSamples));
}

std::string md5Of(const juce::File& file)
{
    return runTool("md5sum", {file.getFullPathName().toStdString()}).substr(0, 32);
}
} // namespace

class MixRenderAgainstSox : public ClipLibrary
{
protected:
    MixRenderAgainstSox() { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }

    // A clip of the library track at path, on lane from start, as a loaded document holds it.
    AudioClip& placeClip(MixDocument& mix, const juce::String& path, int lane, double start)
    {
        AudioClip& clip = addClip(mix, start, start, addTrackAt(juce::File(path).getFileNameWithoutExtension(), path));
        clip.setChannel(lane);
        return clip;
    }
};

TEST_F(MixRenderAgainstSox, AClipAloneOnLaneOneNullsAgainstItsSource)
{
    // Whole blocks: the renderer leaves a last part shorter than a block silent.
    const juce::String source = soxFile("sweep.wav", 44100, {"4", "sine", "200-4000", "vol", "0.4", "rate", "44100", "trim", "0", "176384s"});
    auto mix = std::make_unique<MixDocument>("");
    placeClip(*mix, source, 1, 0);
    const juce::File render = homeFile("render.wav");
    renderToWav(mix.release(), render);

    EXPECT_EQ(runTool("soxi", {"-s", render.getFullPathName().toStdString()}), "176384\n");
    const std::string report = runToolForReport(
        "sox", {"-m", render.getFullPathName().toStdString(), "-v", "-1", source.toStdString(), "-n", "trim", "0.3", "stat"});
    EXPECT_LT(soxStatValue(report, "Maximum amplitude"), 1e-4) << report;
}

TEST_F(MixRenderAgainstSox, AMixWithATransitionRendersTheSameBytesAfterItsFileFormAndLastsToItsLatestClipEnd)
{
    const juce::String first = soxFile("first.wav", 44100, {"6", "sine", "300-900", "vol", "0.5"});
    const juce::String second = soxFile("second.wav", 48000, {"5", "pinknoise", "vol", "0.3"});
    auto mix = std::make_unique<MixDocument>("");
    placeClip(*mix, first, 0, 0);
    placeClip(*mix, second, 1, 4 * 44100);
    addTransition(*mix, 4 * 44100, 6 * 44100);
    const juce::File stored = homeFile("mix.vmx");
    ASSERT_EQ(mix->saveToFile(stored.getFullPathName()), "");

    const juce::File before = homeFile("before.wav");
    renderToWav(mix.release(), before);
    auto loaded = std::make_unique<MixDocument>("");
    ASSERT_EQ(loaded->loadFromFile(stored.getFullPathName()), "");
    const juce::File after = homeFile("after.wav");
    renderToWav(loaded.release(), after);

    EXPECT_EQ(md5Of(before), md5Of(after));
    AudioClip alone;
    loadClip(alone, second);
    const auto latestEnd = static_cast<juce::int64>(4 * 44100 + alone.getLength());
    EXPECT_EQ(runTool("soxi", {"-s", after.getFullPathName().toStdString()}), std::to_string(latestEnd) + "\n");
    const std::string report = runToolForReport("sox", {after.getFullPathName().toStdString(), "-n", "stat"});
    EXPECT_GT(soxStatValue(report, "RMS     amplitude"), 0.05) << report;
}
