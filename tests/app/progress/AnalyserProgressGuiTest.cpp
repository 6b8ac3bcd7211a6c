// The analyser's progress as the user sees it: a library of sox-made tracks analysed in the background
// while the progress strip is registered in a window of its own on the test's display.
#include "analysis/queue/TrackAnalyzerQueue.h"
#include "app/progress/ProgressPoolComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/app/widgets/WidgetFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace
{
constexpr int windowX = 100, windowY = 100;

// The strip across a window of its own, 20 pixels high, at a known place on the screen.
class ScreenPlacedStrip : public juce::Component
{
public:
    ProgressPoolComponent pool;

    ScreenPlacedStrip()
    {
        setName("Analyser progress probe");
        addAndMakeVisible(pool);
        setBounds(windowX, windowY, 700, 20);
        addToDesktop(0);
        setVisible(true);
    }
    void resized() override { pool.setBounds(getLocalBounds()); }
};

// Hands every call on to the strip and notes when the queue asked for its tab to go.
class RemovalNotingPool : public ProgressPoolInterface
{
public:
    explicit RemovalNotingPool(ProgressPoolInterface& strip) : strip(strip) {}

    int addProgressTab() override { return strip.addProgressTab(); }
    void updateProgressTab(int id, double value, ProgressTextProvider provider) override
    {
        strip.updateProgressTab(id, value, std::move(provider));
    }
    void setCancelCallback(int id, boost::function<void()> callback) override
    {
        strip.setCancelCallback(id, std::move(callback));
    }
    void removeProgressTab(int id) override
    {
        removalRequestedAt = juce::Time::getMillisecondCounter();
        strip.removeProgressTab(id);
    }

    std::optional<juce::uint32> removalRequestedAt;

private:
    ProgressPoolInterface& strip;
};

class AnalyserProgressGui : public CurrentRepositoryFixture
{
protected:
    WindowTestProcess process;
    WidgetFixture widgets;
    ScreenPlacedStrip window;
    RemovalNotingPool pool{window.pool};

    AnalyserProgressGui() { VantrelleHolder::getInstance()->setProgressPoolComponent(&pool); }
    ~AnalyserProgressGui() override { VantrelleHolder::getInstance()->setProgressPoolComponent(nullptr); }

    // A minute of noise: a track takes the analyser long enough that each count reaches the tab on
    // its own (updates that come faster are merged into one).
    void addNoiseTrack(const juce::String& name)
    {
        const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
        runTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", file.getFullPathName().toStdString(), "synth", "60",
                        "pinknoise", "vol", "0.5"});
        auto track = makeTrack(name);
        track.location = file.getFullPathName();
        track.play_time_secs = 0;
        track.bpm = 0.0f;
        addTrack(track);
    }

    ProgressTab* onlyTab() const
    {
        ProgressTab* found = nullptr;
        for (auto* child : window.pool.getChildren())
            if (auto* tab = dynamic_cast<ProgressTab*>(child))
                found = tab;
        return found;
    }

    // The colour of the screen one pixel inside the strip's top left corner.
    std::string stripCornerOnScreen(const std::string& name) const
    {
        const auto shot = std::filesystem::path(juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                                    .getChildFile(name)
                                                    .getFullPathName()
                                                    .toStdString());
        xtools::screenshot(shot);
        return xtools::pixelColour(shot, windowX + 1, windowY + 1);
    }
};
} // namespace

TEST_F(AnalyserProgressGui, TheAnalysingTabCountsMovesAndGoesTwoSecondsAfterTheLastTrack)
{
    for (const char* name : {"one.wav", "two.wav", "three.wav", "four.wav"})
        addNoiseTrack(name);
    setWorkerThreadLimit(1);
    TrackAnalyzerQueue queue(DiscIdDictionary::getInstance());

    juce::StringArray texts;
    std::vector<double> values;
    std::string cornerWhileAnalysing;
    ASSERT_TRUE(runMessagesUntil(
        [&] {
            if (auto* tab = onlyTab())
            {
                texts.addIfNotAlreadyThere(tab->getFirstWordLabel().getText() + " " + tab->getRestLabel().getText());
                if (values.empty() || values.back() != tab->getProgress())
                    values.push_back(tab->getProgress());
                if (cornerWhileAnalysing.empty() && tab->getProgress() > 0.0)
                    cornerWhileAnalysing = stripCornerOnScreen("analysing.png");
            }
            return pool.removalRequestedAt.has_value();
        },
        120000))
        << "the queue never finished";

    EXPECT_TRUE(texts.contains("analysing (1/4)") && texts.contains("analysing (3/4)"))
        << "the tab counts the tracks done; seen: " << texts.joinIntoString(", ");
    ASSERT_GE(values.size(), 3u) << "the bar moves";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(cornerWhileAnalysing, "0D0D0D") << "the current tab's fill on the screen";

    const juce::uint32 removal = *pool.removalRequestedAt;
    runMessagesUntil([&] { return juce::Time::getMillisecondCounter() >= removal + 1500; }, 5000);
    ASSERT_NE(onlyTab(), nullptr) << "the tab stays a while after the last track";
    EXPECT_EQ(stripCornerOnScreen("staying.png"), "0D0D0D");

    EXPECT_TRUE(runMessagesUntil([&] { return onlyTab() == nullptr; }, 2500)) << "and goes within 2.5 s";
    runMessagesUntil([] { return false; }, 200);
    EXPECT_NE(stripCornerOnScreen("gone.png"), "0D0D0D");
}
