// Clips that play at another speed: stretched to keep the pitch or resampled to follow the speed,
// judged by sox, and stretched on the beat grid of an analysis taken before or after loading.
#include "tests/mixmodel/support/AnalysisText.h"
#include "tests/mixmodel/support/ClipForms.h"
#include "tests/mixmodel/support/ClipLane.h"
#include "tests/mixmodel/support/ClipLibrary.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int settledBlock = 200; // the glide gain starts at 0

// sox's rough frequency of the first channel of a WAV.
double roughFrequency(const juce::File& wav)
{
    const std::string report = runToolForReport("sox", {wav.getFullPathName().toStdString(), "-n", "remix", "1", "stat"});
    return soxStatValue(report, "Rough   frequency");
}

// An output stream on an existing file appends to it, so the old file goes first; the pitch test
// writes out.wav twice. The writer owns the released stream and completes the header when it is
// destroyed at the end of this function, so the WAV is whole before sox opens it. The assertion
// leaves this helper, not the calling test.
void writeWav(const juce::File& file, const std::vector<float>& samples)
{
    file.deleteFile();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(file.createOutputStream().release(), 44100.0, 1, 32, {}, 0));
    ASSERT_NE(writer, nullptr);
    const float* channels[] = {samples.data()};
    writer->writeFromFloatArrays(channels, 1, static_cast<int>(samples.size()));
}

// One beat every half second at 120 BPM over ten seconds, in file samples.
std::string beatsEveryHalfSecond()
{
    std::string xml = "<beats>";
    // Positions run from 0 to 19 * 22050 = 418950, which is 9.5 seconds at 44100 Hz.
    for (int beat = 0; beat < 20; ++beat)
        xml += "<beat pos=\"" + std::to_string(beat * 22050) + "\" bpm=\"120\"/>";
    return xml + "</beats>";
}
} // namespace

class AudioClipStretch : public ClipLibrary
{
protected:
    AudioClipStretch() { makeTestThreadTheMessageThread(); }

    // A single point at position 0 holds for the whole clip, so speed and key stay constant.
    static void setSpeedAndKey(AudioClip& clip, float speed, float cents)
    {
        clip.setSpeedMap({{0, speed, 1}});
        clip.setKeyEnvelope({{0, cents, 1}});
    }

    // Blocks after the glide gain settled.
    static std::vector<float> settledOutput(AudioClip& clip, int blocks)
    {
        ClipLane lane;
        // Plays the settling blocks too and cuts them off the front, so the result covers exactly
        // the blocks asked for.
        std::vector<float> samples = lane.playFromStart(clip, settledBlock + blocks);
        samples.erase(samples.begin(), samples.begin() + settledBlock * ClipLane::blockSize);
        return samples;
    }
};

TEST_F(AudioClipStretch, ASlowerClipKeepsItsPitchWhenStretchedAndFollowsTheSpeedWhenResampled)
{
    const juce::String tone = soxFile("tone.wav", 44100, {"4", "sine", "1000"});
    struct Case
    {
        float cents;
        double frequency;
    };
    // With 0 cents the tone must stay at 1000 Hz although the clip runs at 0.8. The other case
    // lowers the key by the cents that match the speed, 1200 * log2(0.8) = about -386, so the tone
    // drops to 1000 * 0.8 = 800 Hz.
    for (const Case& c : {Case{0.0f, 1000.0}, Case{static_cast<float>(1200.0 * std::log2(0.8)), 800.0}})
    {
        AudioClip clip;
        loadClip(clip, tone);
        setSpeedAndKey(clip, 0.8f, c.cents);
        const juce::File out = homeFile("out.wav");
        writeWav(out, settledOutput(clip, 1000));
        EXPECT_NEAR(roughFrequency(out), c.frequency, c.frequency / 100.0) << c.cents << " cents";
    }
}

TEST_F(AudioClipStretch, AnAnalysisTakenBeforeLoadingStretchesOnTheSameBeatGridAsOneTakenAfter)
{
    const juce::String music = soxFile("music.wav", 44100, {"6", "sine", "300-900"});
    const juce::String analysis = analysisTextWithBeats(beatsEveryHalfSecond(), 1.0f);
    AudioClip before;
    ASSERT_TRUE(before.setTrackAnalysedData(analysis));
    loadClip(before, music);
    AudioClip after;
    loadClip(after, music);
    ASSERT_TRUE(after.setTrackAnalysedData(analysis));
    // The control, with the same music and speed but no analysis. Without it the test would also
    // pass if both other clips ignored their beats.
    AudioClip withoutBeats;
    loadClip(withoutBeats, music);

    // Hashes the raw float bytes, so a single differing bit counts as another stretch.
    const auto md5Of = [](AudioClip& clip) {
        setSpeedAndKey(clip, 1.2f, 0.0f);
        const std::vector<float> samples = settledOutput(clip, 2000);
        return juce::MD5(samples.data(), samples.size() * sizeof(float)).toHexString();
    };
    const juce::String expected = md5Of(after);
    EXPECT_EQ(md5Of(before), expected);
    EXPECT_NE(md5Of(withoutBeats), expected) << "the beat grid must shape the stretch";
}
