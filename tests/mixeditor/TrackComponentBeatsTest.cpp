// A track block's beats over a sox click track at 120 BPM and 44100 Hz in a real mix layout: its beat
// lines at each zoom, through loops and reversals, the thinned beat lists, the snap values, and
// nothing for a clip whose file is missing.
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "tests/mixeditor/support/ClickTrack.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace track_beats
{
constexpr double beat = click_track::beatFrames;
constexpr double halfBeat = beat / 2;
constexpr int clickBeats = 130;

class TrackBeats : public TrackBlockFixture
{
protected:
    // A click track of the beats as the only clip with a file, from the mix's start; the tools are
    // added before it is shown. Behind it, far out so that the view can zoom far out, a clip whose
    // track the library does not hold.
    AudioClip& showClickTrack(const std::vector<double>& beats, const std::function<void(AudioClip&)>& addTools = {})
    {
        tl::TrackMd track = makeTrack("Click");
        // Analysis cache files are named after the audio file, in a folder that outlives the test: a
        // name of the test's own keeps the beats of an earlier test out. An earlier clip may still
        // read its own file.
        const juce::String name = juce::String(testing::UnitTest::GetInstance()->current_test_info()->name())
                                  + juce::String(++tracksMade) + ".wav";
        click_track::describe(track, soxFile(name, 44100, click_track::synthArguments(clickBeats)), beats);
        const juce::int64 id = addTrack(track);
        auto mix = std::make_unique<MixDocument>("");
        auto* clip = new AudioClip();
        clip->getLocalContext().setLibraryId(id);
        EXPECT_TRUE(clip->prepare(64, false));
        if (addTools)
            addTools(*clip);
        mix->getTracks().addProcess(clip);
        missing = &addClip(*mix, 20000 * beat, 20001 * beat, 987654);
        sequencer->setDocument(std::move(mix));
        return *clip;
    }

    // The view's pixels over as many beats from the mix's start as make pixelsPerBeat.
    void zoomTo(double pixelsPerBeat)
    {
        sequencer->setVisibleRange(0, sequencer->getWidthInPixels() / pixelsPerBeat * beat);
    }

    AudioClip* missing = nullptr;
    int tracksMade = 0;
};

// The half-beat lines of the click track (a line at every half beat but the last beat's), each
// mapped to every logical position the function gives for it, sorted.
GridLines halfBeatLinesThrough(const std::function<std::vector<double>(double)>& logicalOf)
{
    GridLines lines;
    for (int i = 0; i < 2 * (clickBeats - 1); ++i)
        for (const double logical : logicalOf(i * halfBeat))
            lines.push_back({logical, i % 2 == 0});
    std::stable_sort(lines.begin(), lines.end(), [](const GridLine& a, const GridLine& b) { return a.position < b.position; });
    return lines;
}

void expectLines(const GridLines& actual, const GridLines& expected, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].position, expected[i].position, 1.0) << name << ", line " << i;
        EXPECT_EQ(actual[i].isBeat, expected[i].isBeat) << name << ", line " << i;
    }
}

TEST_F(TrackBeats, LinesFallAtThePowerOfTwoOfABeatThatIsAtLeastEightPixelsWide)
{
    TrackComponent& block = blockOf(showClickTrack(click_track::everyBeat(clickBeats)));
    struct Case
    {
        const char* name;
        double pixelsPerBeat;
        double beatsApart; // between two lines
        int pixelsApart;
    };
    const Case cases[] = {
        {"beats 20 px apart: beats solid, half beats dim, 10 px apart", 20, 0.5, 10},
        {"beats 5 px apart: every second beat", 5, 2, 10},
        {"beats closer than an eighth of a pixel: every 64th beat", 0.1, 64, 6},
    };
    for (const Case& c : cases)
    {
        zoomTo(c.pixelsPerBeat); // the block's width changes: it lays itself out and builds its lines again
        const GridLines& lines = block.getAttachedList();
        // Every point of the cut beat list up to the last beat, one in each step kept.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(std::ceil((clickBeats - 1) / c.beatsApart))) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const double beats = i * c.beatsApart;
            EXPECT_DOUBLE_EQ(lines[i].position, beats * beat) << c.name << ", line " << i;
            EXPECT_EQ(lines[i].isBeat, beats == std::floor(beats)) << c.name << ", line " << i;
        }
        EXPECT_EQ(sequencer->lengthToPixels(lines[1].position - lines[0].position), c.pixelsApart) << c.name;
    }
}

TEST_F(TrackBeats, ALoopedRegionRepeatsItsLinesAndAReversedOneMirrorsThem)
{
    // A loop of 1.25 beats from beat 4, played twice.
    const double loopStart = 4 * beat;
    const double loopLength = 27562; // 1.25 beats, in whole frames as the map counts them
    TrackComponent& looped = blockOf(showClickTrack(click_track::everyBeat(clickBeats), [&](AudioClip& clip) {
        auto* loop = new LoopAudioProcess();
        loop->setStart(loopStart, false, false, false);
        loop->setLength(loopLength);
        loop->setIterations(2);
        clip.addProcess(loop);
    }));
    zoomTo(20);
    expectLines(looped.getGridLines(), halfBeatLinesThrough([&](double p) -> std::vector<double> {
                    if (p < loopStart)
                        return {p};
                    if (p < loopStart + loopLength)
                        return {p, p + loopLength};
                    return {p + loopLength};
                }),
                "loop");

    // A reversal over output [a, b) plays the source before a backwards, down to a - (b - 1 - a),
    // and goes on forward from there; a lies between two lines, so neither end falls on one.
    const double a = 180000;
    const double b = a + 1.5 * beat;
    ReversalAudioProcess* reversal = nullptr;
    AudioClip& clip = showClickTrack(click_track::everyBeat(clickBeats), [&](AudioClip& target) {
        reversal = new ReversalAudioProcess();
        reversal->setEnd(b);
        reversal->setStart(a, false, true, false);
        target.addProcess(reversal);
    });
    zoomTo(20);
    const auto mirrored = [](double from, double to) {
        const double resumed = from - (to - 1 - from); // the source that plays at to - 1
        return halfBeatLinesThrough([=](double p) {
            std::vector<double> logical;
            if (p < from)
                logical.push_back(p);
            if (resumed < p && p <= from)
                logical.push_back(2 * from - p);
            if (p >= resumed)
                logical.push_back(p + (to - 1) - resumed);
            return logical;
        });
    };
    TrackComponent& reversed = blockOf(clip);
    expectLines(reversed.getGridLines(), mirrored(a, b), "reversal");

    // Moving the reversal changes the map: the lines follow without a change of the block's size.
    reversal->setStart(a + beat, false, false, true);
    expectLines(reversed.getGridLines(), mirrored(a + beat, b + beat), "moved reversal");
}

TEST_F(TrackBeats, BeatsCloserThanHalfABeatLeaveOnlyTheFirstInBothBeatLists)
{
    std::vector<double> beats = click_track::everyBeat(8);
    beats.insert(beats.begin() + 3, 2 * beat + halfBeat - 1); // just under half a beat after beat 2
    AudioClip& clip = showClickTrack(beats);
    TrackComponent& block = blockOf(clip);
    ASSERT_EQ(block.loadBeatList().size(), 9u);

    std::vector<double> atBeats;
    for (int k = 0; k < 8; ++k)
        atBeats.push_back(k * beat);
    const auto positionsOf = [](const std::vector<BeatEntry>& list) {
        std::vector<double> positions;
        for (const BeatEntry& entry : list)
            positions.push_back(entry.position);
        return positions;
    };
    EXPECT_EQ(positionsOf(block.getBeatGrid()), atBeats);
    EXPECT_EQ(positionsOf(block.getBeatGridInRange(0, 1e9)), atBeats);
    EXPECT_EQ(positionsOf(block.getBeatGridInRange(2 * beat, 4 * beat)), (std::vector<double>{2 * beat, 3 * beat, 4 * beat}))
        << "both ends included";
}

TEST_F(TrackBeats, TheSnapValuesComeFromTheFirstBeatHeardAndTheRowsTempo)
{
    AudioClip& clip = showClickTrack(click_track::everyBeat(clickBeats));
    TrackComponent& block = blockOf(clip);
    EXPECT_DOUBLE_EQ(block.getBeatPeriod(), beat);
    EXPECT_DOUBLE_EQ(block.getFirstBeatOffset(), 0.0);
    clip.setLeftOffset(30000); // the visible start lies between beats 1 and 2
    EXPECT_DOUBLE_EQ(block.getFirstBeatOffset(), 2 * beat - 30000);
    EXPECT_DOUBLE_EQ(block.getBeatGrid().front().position, 0.0) << "from the untrimmed start";
}

TEST_F(TrackBeats, AClipWhoseFileIsMissingHasNoBeatsAndNoLines)
{
    showClickTrack(click_track::everyBeat(clickBeats));
    TrackComponent& block = blockOf(*missing);
    ASSERT_FALSE(missing->isSourceReady());
    zoomTo(20);
    EXPECT_TRUE(block.getGridLines().empty());
    EXPECT_TRUE(block.getBeatGrid().empty());
    EXPECT_TRUE(block.getBeatGridInRange(0, 1e9).empty());
    EXPECT_DOUBLE_EQ(block.getFirstBeatOffset(), 0.0);
    EXPECT_DOUBLE_EQ(block.getBeatPeriod(), -1.0);
}
} // namespace track_beats
