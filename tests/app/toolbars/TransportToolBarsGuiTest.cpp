// The mix and player tool bars in a window of their own under the test's display, over fake
// sequencers with real reporting streams: the buttons' places and faces, tool selection by click and
// by the lanes, the transport's clicks and play modes, and the player's skips.
#include "app/lookandfeel/Shades.h"
#include "app/toolbars/MixToolBarComponent.h"
#include "app/toolbars/PlayerToolBarComponent.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/holders/VantrelleHolder.h"
#include "tests/app/ProbeWindow.h"
#include "tests/app/toolbars/ToolBarFakes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace transport_toolbars_gui
{
using namespace toolbar_fakes;
using probe_window::letMessagesRun;

// Drives the bars with real mouse events and compares the outcome in three places: the buttons'
// own state, the call lists of the fakes, and screen pixels. The fixture hands its fake sequencers
// to the shared holder before a test builds a bar. show() then puts that bar in a window and
// returns the id that clicks and screenshots need. Input arrives through the display, so the
// message loop has to run before a result is read. The tests of play modes from another thread and
// of showing and hiding call the bar directly, without a window.
const juce::Rectangle<int> barArea(0, 20, 620, 30);
const char* const toolNames[] = {"X-FADE", "EQ", "FILTER", "FX", "LOOP", "REVERSE"};

// Searches direct children only and passes over a child that has the name but is no button. A
// missing button throws, which fails the test at once instead of handing back a null. The
// reference stays good only as long as the bar does.
juce::Button& buttonNamed(juce::Component& bar, const juce::String& name)
{
    for (auto* child : bar.getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<juce::Button*>(child))
                return *button;
    throw std::logic_error("no button " + name.toStdString());
}

// A window with the bar at barArea and, below it, the pane that holds the keyboard focus.
class BarWindow : public probe_window::ProbeWindow
{
public:
    // The window does not own the bar, which is a local of the test body and is gone before the
    // fixture's window. JUCE takes a destroyed component out of its parent, so that order leaves
    // no dangling child.
    explicit BarWindow(juce::Component& bar) : ProbeWindow("Tool bar probe", {40, 40, 700, 90})
    {
        addAndMakeVisible(bar);
        bar.setBounds(barArea);
        // Without a component that wants the focus there would be nothing for a button click to
        // steal, and the focus check in the cue test would prove nothing.
        pane.setWantsKeyboardFocus(true);
        addAndMakeVisible(pane);
        pane.setBounds(0, 60, 100, 20);
    }

    juce::Component pane;
};

class TransportToolBarsGui : public testing::Test
{
protected:
    TransportToolBarsGui()
    {
        auto* holder = VantrelleHolder::getInstance();
        holder->setMixSequencerComponent(&mixSequencer);
        holder->setPlayerSequencerComponent(&playerSequencer);
    }

    // The window goes first, then the holder lets go of the raw pointers while the fakes still
    // exist, since members are destroyed only after this body. Clearing the mappings keeps one
    // test's translations from reaching the next.
    ~TransportToolBarsGui() override
    {
        window.reset();
        auto* holder = VantrelleHolder::getInstance();
        holder->setMixSequencerComponent(nullptr);
        holder->setPlayerSequencerComponent(nullptr);
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    // The bar must stay alive while the window is in use. The focus is grabbed only once the
    // window is shown, and the wait gives the display time to deliver it before the first click.
    std::string show(juce::Component& bar)
    {
        window = std::make_unique<BarWindow>(bar);
        const auto id = window->show();
        window->pane.grabKeyboardFocus();
        letMessagesRun(100);
        return id;
    }

    // A click at the centre of the bar's button.
    void click(const std::string& id, juce::Component& bar, const juce::String& name)
    {
        // Button bounds are relative to the bar, while the click wants window coordinates.
        // PlayButton at {51, 0, 31, 30} has its centre at (66, 15), and adding the bar's position
        // (0, 20) gives (66, 35).
        const auto centre = buttonNamed(bar, name).getBounds().getCentre() + barArea.getPosition();
        xtools::click(id, centre.x, centre.y);
        letMessagesRun(200);
    }

    // Members are destroyed in reverse order, so process outlives the look, the fakes and the
    // window declared after it.
    WindowTestProcess process;
    probe_window::DefaultLook look;
    FakeMixSequencer mixSequencer;
    FakePlayerSequencer playerSequencer;
    std::unique_ptr<BarWindow> window;
};

// Each channel of the screen's "RRGGBB" within tolerance of the colour's.
testing::AssertionResult near(const std::string& shown, juce::Colour expected, int tolerance = 10)
{
    // "ff8000" splits into 255, 128 and 0. With the default tolerance a channel may be off by 10
    // but not by 11. Text that is not hexadecimal parses as 0 and so counts as black.
    const auto value = std::strtoul(shown.c_str(), nullptr, 16);
    const int channels[] = {static_cast<int>(value >> 16 & 0xff), static_cast<int>(value >> 8 & 0xff),
                            static_cast<int>(value & 0xff)};
    const int wanted[] = {expected.getRed(), expected.getGreen(), expected.getBlue()};
    for (int i = 0; i < 3; ++i)
        if (std::abs(channels[i] - wanted[i]) > tolerance)
            return testing::AssertionFailure() << shown << " is not near " << probe_window::hexOf(expected.getARGB());
    return testing::AssertionSuccess();
}

TEST_F(TransportToolBarsGui, TheMixBarsButtonsSitAtTheirPlacesShowTheirTextsAndTheLooksButtonFace)
{
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
        "language: Test\n\"tool_xfade\" = \"Blende\"\n\"tool_loop\" = \"Schleife\"\n", false));
    // The mappings are installed before the bar is built, because the bar's first texts are
    // checked without a refresh. JUCE owns the mappings object and deletes it when another
    // replaces it.
    MixToolBarComponent bar;
    const std::pair<const char*, juce::Rectangle<int>> transport[] = {
        {"BackwardButton", {12, 0, 31, 30}}, {"PlayButton", {51, 0, 31, 30}}, {"PauseButton", {51, 0, 31, 30}},
        {"ForwardButton", {90, 0, 31, 30}},  {"QueButton", {129, 0, 31, 30}}};
    // These places hold before the bar has been given a size or a window. Play and pause share one
    // place, so just one of them may be visible at a time.
    for (const auto& [name, bounds] : transport)
        EXPECT_EQ(buttonNamed(bar, name).getBounds(), bounds) << name;
    EXPECT_FALSE(buttonNamed(bar, "PauseButton").isVisible());

    const char* const texts[] = {"Blende", "tool_eq", "tool_colour_fx", "tool_beat_fx", "Schleife", "tool_reverse"};
    for (int i = 0; i < 6; ++i)
    {
        auto& tool = buttonNamed(bar, toolNames[i]);
        // Six tools of 72 pixels start at 170: LOOP, at index 4, begins at 458, and REVERSE ends
        // at 602, inside the 620 pixels of the bar.
        EXPECT_EQ(tool.getBounds(), juce::Rectangle<int>(170 + 72 * i, 6, 72, 18)) << toolNames[i];
        EXPECT_EQ(tool.getButtonText(), texts[i]) << "a missing key shows itself";
        EXPECT_EQ(tool.getRadioGroupId(), 1);
    }

    // The new mappings know only tool_eq, so after the refresh EQ gets a text while X-FADE falls
    // back to its key. Lookup by component name still works because names do not follow the
    // language.
    juce::LocalisedStrings::setCurrentMappings(
        new juce::LocalisedStrings("language: Test\n\"tool_eq\" = \"EQ\"\n", false));
    bar.refreshTexts();
    EXPECT_EQ(buttonNamed(bar, "EQ").getButtonText(), "EQ");
    EXPECT_EQ(buttonNamed(bar, "X-FADE").getButtonText(), "tool_xfade");

    const auto id = show(bar);
    const probe_window::Screenshot screen(id);
    const juce::Colour red(0xffff0000);
    // Bar rows 6 and 7 are the top two rows of the tools, and x 172 lies two pixels inside X-FADE,
    // left of its centred area.
    EXPECT_TRUE(near(screen.at(172, barArea.getY() + 6), shadeColour(red, 9)));
    EXPECT_TRUE(near(screen.at(172, barArea.getY() + 7), shadeColour(red, 10)));
}

TEST_F(TransportToolBarsGui, ClickingLoopSelectsItAloneAndBringsItsTypeToTheFrontTheLanesSelectQuietly)
{
    MixToolBarComponent bar;
    const auto id = show(bar);
    // X-FADE is turned on first so that LOOP has a button to turn off. Were the switching-off
    // reported too, a third entry would stand in the list.
    click(id, bar, "X-FADE");
    click(id, bar, "LOOP");

    for (const char* name : toolNames)
        EXPECT_EQ(buttonNamed(bar, name).getToggleState(), juce::String(name) == "LOOP") << name;
    EXPECT_EQ(mixSequencer.calls, (Calls{"front 2", "front 64"})) << "X-FADE turned off by LOOP brings nothing";

    mixSequencer.calls.clear();
    // Emits the signal the lanes would send, with 16 as the type EQ answers to. If the bar passed
    // this on to bringTypeToFront, lanes and bar could keep calling each other.
    mixSequencer.lanes.typeBroughtToFront.emit(16);
    for (const char* name : toolNames)
        EXPECT_EQ(buttonNamed(bar, name).getToggleState(), juce::String(name) == "EQ") << name;
    EXPECT_TRUE(mixSequencer.calls.empty()) << "the lanes' choice is not sent back";
}

TEST_F(TransportToolBarsGui, PlayPauseAndCueActOnTheStreamAndTheSequencerWithoutTakingTheFocus)
{
    MixToolBarComponent bar;
    const auto id = show(bar);

    click(id, bar, "PlayButton");
    // The play click is expected to change the stream itself; the sequencer's list stays empty, as
    // the exact comparison after the cue press confirms.
    EXPECT_EQ(mixSequencer.stream.getPlayMode(), PositionAudioProcess::Play);
    EXPECT_TRUE(buttonNamed(bar, "PauseButton").isVisible()) << "the stream's report shows pause";
    click(id, bar, "PauseButton");
    EXPECT_EQ(mixSequencer.stream.getPlayMode(), PositionAudioProcess::Stop);
    EXPECT_TRUE(buttonNamed(bar, "PlayButton").isVisible());

    const auto cue = buttonNamed(bar, "QueButton").getBounds().getCentre() + barArea.getPosition();
    // Press and release are sent apart, since cue acts on both and a plain click could not show
    // which half caused which call. buttonDown() takes no position, so the pointer has to be there
    // first.
    xtools::mouseMove(id, cue.x, cue.y);
    letMessagesRun(100);
    xtools::buttonDown();
    letMessagesRun(200);
    EXPECT_EQ(mixSequencer.calls, Calls{"cue press"});
    xtools::buttonUp();
    letMessagesRun(200);
    EXPECT_EQ(mixSequencer.calls, (Calls{"cue press", "cue release"}));
    EXPECT_TRUE(window->pane.hasKeyboardFocus(false)) << "no transport button takes the focus";
}

TEST_F(TransportToolBarsGui, PlayModesFromAnotherThreadReachTheButtonsOnTheMessageThread)
{
    MixToolBarComponent bar;
    auto& play = buttonNamed(bar, "PlayButton");
    auto& pause = buttonNamed(bar, "PauseButton");
    auto& forward = buttonNamed(bar, "ForwardButton");
    // Both skips are disabled beforehand so that the checks below can see mode 1 enable them
    // again.
    forward.setEnabled(false);
    buttonNamed(bar, "BackwardButton").setEnabled(false);

    // join() returns before this thread has run any messages, so a visible play button here shows
    // that the change was queued rather than made on the calling thread.
    std::thread([&] { bar.setPlayMode(1); }).join();
    EXPECT_TRUE(play.isVisible()) << "nothing changes before the message thread runs";
    letMessagesRun(100);
    EXPECT_FALSE(play.isVisible());
    EXPECT_FALSE(play.isEnabled());
    EXPECT_TRUE(pause.isVisible());
    EXPECT_TRUE(pause.isEnabled());
    EXPECT_TRUE(forward.isEnabled());
    EXPECT_TRUE(buttonNamed(bar, "BackwardButton").isEnabled());

    std::thread([&] { bar.setPlayMode(2); }).join();
    letMessagesRun(100);
    EXPECT_TRUE(pause.isVisible()) << "mode 2 changes nothing";
    EXPECT_FALSE(play.isVisible());

    std::thread([&] { bar.setPlayMode(0); }).join();
    letMessagesRun(100);
    EXPECT_TRUE(play.isVisible());
    EXPECT_TRUE(play.isEnabled());
    EXPECT_FALSE(pause.isVisible());
}

TEST_F(TransportToolBarsGui, WithAnEmptyMixPlayDoesNothingButTheSkipsStillRun)
{
    // The count is set before the bar exists and before the first click, so the bar sees an empty
    // mix from the start.
    mixSequencer.lanes.clipCount = 0;
    MixToolBarComponent bar;
    const auto id = show(bar);
    for (const char* name : {"PlayButton", "ForwardButton", "BackwardButton"})
        click(id, bar, name);

    EXPECT_EQ(mixSequencer.stream.getPlayMode(), PositionAudioProcess::Stop);
    // The order follows the clicks, forward before backward, and play leaves no entry.
    EXPECT_EQ(mixSequencer.calls, (Calls{"next", "previous"}));
}

TEST_F(TransportToolBarsGui, ThePlayersToolsAreDimmedAndDeadAndItsBackwardRestartsAfterThreeSeconds)
{
    PlayerToolBarComponent bar;
    const auto id = show(bar);
    for (const char* name : toolNames)
    {
        auto& tool = buttonNamed(bar, name);
        EXPECT_FALSE(tool.isEnabled()) << name;
        EXPECT_NEAR(tool.findColour(juce::TextButton::buttonColourId).getAlpha(), 0x80, 1) << name;
    }
    click(id, bar, "LOOP");
    EXPECT_FALSE(buttonNamed(bar, "LOOP").getToggleState());
    EXPECT_TRUE(playerSequencer.calls.empty());

    const double rate = vexolin::audioengine::getEngineSampleRate();
    // seek() takes samples, hence seconds times the rate. 2.9 s falls below the limit and asks for
    // the previous track, while exactly 3.0 s already counts as past it and returns the position
    // to 0.
    playerSequencer.stream.seek(2.9 * rate, true, false);
    click(id, bar, "BackwardButton");
    EXPECT_EQ(playerSequencer.calls, Calls{"previous track"});
    playerSequencer.stream.seek(3.0 * rate, true, false);
    click(id, bar, "BackwardButton");
    // The list is not cleared between the clicks, so an unchanged single entry means the restart
    // asked the track source for nothing.
    EXPECT_EQ(playerSequencer.calls, Calls{"previous track"}) << "from 3 s on, backward restarts the track";
    EXPECT_EQ(playerSequencer.stream.getPosition(), 0.0);
    click(id, bar, "ForwardButton");
    EXPECT_EQ(playerSequencer.calls, (Calls{"previous track", "next track"}));
}

TEST_F(TransportToolBarsGui, ShowingABarEnablesItAndHidingItDisablesIt)
{
    PlayerToolBarComponent bar;
    // A JUCE component starts out invisible and reports only real changes of visibility, so the
    // bar must be shown before hiding it can have an effect.
    bar.setVisible(true);
    bar.setEnabled(false);
    bar.setVisible(false);
    EXPECT_FALSE(bar.isEnabled());
    bar.setVisible(true);
    EXPECT_TRUE(bar.isEnabled());
    // This time the bar is enabled when it is hidden, so hiding alone must account for the
    // disabled state.
    bar.setVisible(false);
    EXPECT_FALSE(bar.isEnabled());
}
} // namespace transport_toolbars_gui
