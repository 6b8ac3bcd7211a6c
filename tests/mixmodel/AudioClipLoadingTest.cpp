/*
 * Loads clips from files and library entries and checks their errors, lengths, ids and sound. Most
 * tests point a clip at a library track with referTo and then call prepare, which turns the ids
 * into a file; openFile is called directly where only the file matters. Sound is judged through a
 * ClipLane, which lends the clip the resampler it needs.
 */
#include "audioengine/resampling/StereoResampler.h"
#include "mixmodel/clip/AudioClipException.h"
#include "mixmodel/positions/RelleAudioSource.h"
#include "tests/mixmodel/support/AnalysisText.h"
#include "tests/mixmodel/support/ClipForms.h"
#include "tests/mixmodel/support/ClipLane.h"
#include "tests/mixmodel/support/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Gives the message of a failed load so that tests can compare the exact text. A load that
// succeeds gives a text no test expects, and exceptions of other types pass through to the test
// runner.
std::string failureOf(const std::function<void()>& load)
{
    try
    {
        load();
    }
    catch (const AudioClipException& e)
    {
        return e.what();
    }
    return "no exception";
}

bool allZero(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

// Counts the ratio settings a converter's kernel receives.
class CountingKernel : public vexolin::audioengine::ISRCImpl
{
public:
    void setRatio(float, float) override { ++ratioSettings; }
    void process(juce::PositionableAudioSource*, double, double, double, float*, float*, int, bool) override {}
    int ratioSettings = 0;
};
} // namespace

class AudioClipLoading : public ClipLibrary
{
protected:
    AudioClipLoading() { makeTestThreadTheMessageThread(); }

    // A clip that refers to a library track, with the global id and names of a mix document.
    void referTo(AudioClip& target, juce::int64 libraryId, const juce::String& globalId, const juce::String& artist)
    {
        target.getLocalContext().setLibraryId(libraryId);
        target.getGlobalContext().setZembraId(globalId);
        target.getGlobalContext().getFuzzyId().setTitle("Title");
        target.getGlobalContext().getFuzzyId().setArtist(artist);
    }

    AudioClip clip;
};

TEST_F(AudioClipLoading, OpeningFailuresNameTheFileAndTheLocalId)
{
    // Set before the loads because both messages quote this id.
    clip.getLocalContext().setLibraryId(7);
    const juce::String missing = homeFile("missing.wav").getFullPathName();
    EXPECT_EQ(failureOf([&] { clip.openFile(missing, false); }),
              ("Audio file '" + missing + "' does not exist. (local ID = 7)").toStdString());

    // This file exists, so opening gets past the first check and fails where a reader is chosen
    // for its content.
    const juce::File foreign = homeFile("foreign.wav");
    ASSERT_TRUE(foreign.replaceWithText(juce::String::repeatedString("not audio at all ", 200)));
    EXPECT_EQ(failureOf([&] { clip.openFile(foreign.getFullPathName(), false); }),
              ("Couldn't find reader for audio file '" + foreign.getFullPathName() + "' (local ID = 7)").toStdString());
    EXPECT_EQ(clip.getRelleAudioSource(), nullptr);
}

TEST_F(AudioClipLoading, ATrackMissingEverywhereIsNamedByTitleAndArtist)
{
    // The library has an entry for the track, but no file was ever created at its path.
    const auto id = addTrackAt("Title", homeFile("gone.wav").getFullPathName());
    referTo(clip, id, {}, "Artist");
    EXPECT_EQ(failureOf([&] { clip.prepare(64, false); }), "Couldn't find track 'Title' by 'Artist'");

    AudioClip withoutArtist;
    // Neither way to the track works here: the local id leads to the absent file and the global id
    // matches no entry.
    referTo(withoutArtist, id, "no-such-global-id", {});
    // With no artist the "by" part is left out, while the space after the title stays.
    EXPECT_EQ(failureOf([&] { withoutArtist.prepare(64, false); }), "Couldn't find track 'Title' ");
}

TEST_F(AudioClipLoading, AMovedFileIsFoundThroughTheGlobalIdAndTheClipKeepsTheNewId)
{
    // Two entries share one global id and only the second has a file. The clip starts from the
    // first, so it must switch to the second and take over its id.
    const auto moved = addTrackAt("Title", homeFile("moved.wav").getFullPathName(), "feedface");
    const auto copy = addTrackAt("Title", soxFile("copy.wav", 44100, {"0.5", "sine", "440"}), "feedface");
    referTo(clip, moved, "feedface", "Artist");

    clip.prepare(64, false);
    EXPECT_NE(clip.getRelleAudioSource(), nullptr);
    EXPECT_EQ(clip.getLocalContext().getLibraryId(), copy);
    EXPECT_EQ(clip.getFilePath(), homeFile("copy.wav").getFullPathName());
    // Half a second at 44100 Hz, the engine rate, is 22050 samples.
    EXPECT_EQ(clip.getLength(), 22050.0);
}

TEST_F(AudioClipLoading, AnIdThatLeftTheLibraryLeavesTheClipUnloadedAndSilent)
{
    const auto other = addTrackAt("Other", soxFile("other.wav", 44100, {"0.5", "sine", "440"}), "cafe");
    // No entry has this local id. The global id does match a track with a file, yet the clip stays
    // unloaded: an unknown local id ends the load without an exception, unlike an entry whose file
    // is gone.
    referTo(clip, other + 100, "cafe", "Artist");

    EXPECT_NO_THROW(clip.prepare(64, false));
    EXPECT_EQ(clip.getRelleAudioSource(), nullptr);
    ClipLane lane;
    EXPECT_TRUE(lane.play(clip, 0.0).silent);
}

TEST_F(AudioClipLoading, AFileAt48kHzPlaysAtItsRatioWithItsLengthAndBeatsInEngineSamples)
{
    const auto id = addTrackAt("Title", soxFile("48k.wav", 48000, {"2", "sine", "440"}));
    referTo(clip, id, {}, "Artist");
    clip.prepare(64, false);

    EXPECT_DOUBLE_EQ(clip.getSampleRateRatio(), 48000.0 / 44100.0);
    // Two seconds are 96000 frames in the file and about 88200 engine samples. The expected value
    // repeats the division and the cut to a whole number, so a quotient just below 88200 cannot
    // break the comparison.
    EXPECT_EQ(clip.getSourceLength(), static_cast<double>(static_cast<int>(96000 / (48000.0 / 44100.0))));
    EXPECT_EQ(clip.getLength(), clip.getSourceLength());
    ASSERT_TRUE(clip.setTrackAnalysedData(analysisTextWithBeats(R"(<beats><beat pos="88200" bpm="120"/></beats>)")));
    ASSERT_EQ(clip.getBeatList().size(), 1u);
    // Beat positions are scaled too: 88200 / (48000 / 44100) is 81033.75, and the fraction is cut
    // off.
    EXPECT_EQ(clip.getBeatList()[0].position, 81033);
}

TEST_F(AudioClipLoading, AClipRendersSilenceUntilALaneLendsItAResampler)
{
    const auto id = addTrackAt("Title", soxFile("tone.wav", 44100, {"1", "sine", "440"}));
    referTo(clip, id, {}, "Artist");
    clip.prepare(64, false);

    ClipLane lane;
    lane.lendResampler = false;
    // Without a resampler the loaded clip plays zeros and does not fail.
    EXPECT_TRUE(allZero(lane.playFromStart(clip, 20)));
    lane.lendResampler = true;
    const std::vector<float> played = lane.playFromStart(clip, 20);
    // The peak is judged because single samples of a sine can be near zero at any gain.
    EXPECT_GT(*std::max_element(played.begin(), played.end()), 0.5f);
}

TEST_F(AudioClipLoading, LendingTheSameResamplerTwiceChangesNothingAndTwoClipsRebindIt)
{
    const auto id = addTrackAt("Title", soxFile("tone.wav", 44100, {"1", "sine", "440"}));
    AudioClip second;
    referTo(clip, id, {}, "Artist");
    referTo(second, id, {}, "Artist");
    clip.prepare(64, false);
    second.prepare(64, false);

    vexolin::audioengine::StereoResampler resampler(false, 256.0);
    CountingKernel kernel;
    // The counting kernel replaces the one in the first converter, so each time a clip binds the
    // resampler it shows up as one ratio setting.
    resampler.firstConverter = std::make_unique<vexolin::audioengine::SampleRateConverter>(&kernel);
    clip.setStereoResampler(&resampler);
    EXPECT_EQ(kernel.ratioSettings, 1);
    clip.setStereoResampler(&resampler);
    EXPECT_EQ(kernel.ratioSettings, 1);
    // The second clip takes the resampler over, which makes two settings. Lending it to the first
    // clip again is then a real change, although that clip was given the same pointer before, and
    // makes three.
    second.setStereoResampler(&resampler);
    clip.setStereoResampler(&resampler);
    EXPECT_EQ(kernel.ratioSettings, 3);
}
