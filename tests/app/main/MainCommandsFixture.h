/*
 * Performs single commands of the real main component and returns what they did as a list of text
 * steps. The harness owns the fakes, registers its two sequencers with VantrelleHolder and
 * installs its command manager; a test can prepare them before build makes the component. After
 * that, show and focus bring the keyboard focus to a pane, and stepsOf performs one command. The
 * sequencers write into the same list as the panel factory, so the order of steps across panels,
 * player and mix can be checked.
 */
#pragma once

#include "app/VantrelleComponent.h"
#include "app/commands/ApplicationCommandManagerAccess.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixmodel/editor/IPositionedComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/transport/PositionAudioProcess.h"
#include "tests/app/ProbeWindow.h"
#include "tests/app/main/MainWindowFakes.h"
#include "tests/support/IdleChannelLayout.h"
#include "tests/support/IdleSequencer.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The main component over fake panels, with sequencers and boxes that write what the commands ask
// of them into the factory's steps.
namespace main_commands
{
using namespace main_window_fakes;

// The lanes of a sequencer: as many clips as told and the given track items.
class ClipsLayout : public IdleChannelLayoutOf<IChannelLayoutComponent>
{
public:
    vexolin::audioengine::AudioProcessContainer& getClipContainer() override { return container; }
    void sendLayoutChanged() override {}
    void refreshLayout() override {}
    double getCachedLength() override { return 0.0; }
    int getNumClips() override { return clips; }
    bool arePreviewMarkersShown() override { return previewMarkers; }
    void setPreviewMarkersShown(bool shown) override { previewMarkers = shown; }
    void collectComponents(int lane, int type, std::vector<IPositionedComponent*>& found) override
    {
        // Only track items of a lane that items holds are handed out, and they replace what found
        // held. Other requests leave found as it was: with two lanes filled, lane 2 changes
        // nothing.
        if (type == IPositionedComponent::trackItem && lane < static_cast<int>(items.size()))
            found = items[static_cast<std::size_t>(lane)];
    }

    // This number is not counted from items, so a test that needs both has to set both.
    int clips = 0;
    bool previewMarkers = false;
    // The pointers are borrowed; the test that fills the lanes keeps the items alive while the
    // layout can be asked for them.
    std::vector<std::vector<IPositionedComponent*>> items; // by lane

private:
    vexolin::audioengine::AudioProcessContainer container;
};

// What a sequencer of either kind writes: "<name> play 1", "<name> volume <bits>".
template <typename Interface>
class RecordingSequencerOf : public IdleSequencerOf<Interface>
{
public:
    RecordingSequencerOf(Steps& steps, std::string name) : steps(steps), name(std::move(name)) {}

    bool hasClip(AudioClip*) override { return false; }
    IChannelLayoutComponent* getChannelLayout() override { return &layout; }
    PositionAudioProcess* getStreamProcess() override { return &stream; }
    bool isPlaying() override { return playing; }
    void setPlaying(bool shouldPlay) override
    {
        playing = shouldPlay;
        record(steps, name + (shouldPlay ? " play 1" : " play 0"));
    }
    void adjustVolume(float delta) override
    {
        // The float is written as its bits in hex, so steps compare exactly and without decimal
        // rounding: 0.5f leaves "player volume 3f000000" and -0.5f leaves "player volume
        // bf000000".
        record(steps, name + " volume " + juce::String::toHexString(static_cast<int>(std::bit_cast<std::uint32_t>(delta))).toStdString());
    }

    ClipsLayout layout;
    PositionAudioProcess stream{"stream", false};
    bool playing = false;

protected:
    Steps& steps;
    std::string name;
};

class RecordingPlayerSequencer : public RecordingSequencerOf<IPlayerSequencerComponent>
{
public:
    // The source gets the same list under a name of its own, so its steps stand among the player's
    // in the order they happened.
    explicit RecordingPlayerSequencer(Steps& steps) : RecordingSequencerOf(steps, "player"), source(steps, "player source") {}
    PlayerViewController* getPlayerViewController() override { return &source; }

    RecordingPlayerSource source;
};

class RecordingMixSequencer : public RecordingSequencerOf<IMixSequencerComponent>
{
public:
    explicit RecordingMixSequencer(Steps& steps) : RecordingSequencerOf(steps, "mix") {}

    void setMixDocument(std::unique_ptr<MixDocument> received) override
    {
        // The sequencer now owns the document, and one installed earlier is destroyed here. Until
        // the first is installed, getMixDocument returns null.
        document = std::move(received);
        record(steps, "mix document installed");
    }
    MixDocument* getMixDocument() override { return document.get(); }
    void skipToNextTrack() override { record(steps, "mix skip next"); }
    void skipToPreviousTrack() override { record(steps, "mix skip previous"); }
    bool isAutoScroll() override { return false; }
    void setAutoScroll(bool) override {}

    std::unique_ptr<MixDocument> document;
};

// The main component built over the fakes, its commands reached through the command manager.
class MainCommandsHarness
{
public:
    MainCommandsHarness()
    {
        // The manager and the sequencers are registered here, before build, so they are in place
        // when the component is constructed.
        setApplicationCommandManager(&commandManager);
        settings::getUserSettings().setValue(settings::keys::importedSampleMix, true);
        auto* holder = VantrelleHolder::getInstance();
        holder->setPlayerSequencerComponent(&player);
        holder->setMixSequencerComponent(&mix);
    }

    ~MainCommandsHarness()
    {
        // The window goes first because it shows main as a child without owning it. Then main
        // goes, while the sequencers are still registered, and only after that are the global
        // pointers cleared, before the members they point to are destroyed.
        window.reset();
        main.reset();
        auto* holder = VantrelleHolder::getInstance();
        holder->setPlayerSequencerComponent(nullptr);
        holder->setMixSequencerComponent(nullptr);
        setApplicationCommandManager(nullptr);
    }

    // This must come before show and stepsOf, which use main without a check.
    void build()
    {
        main = std::make_unique<VantrelleComponent>(factory);
        main->setBounds(0, 0, 1042, 695);
        commandManager.setFirstCommandTarget(main.get());
    }

    // Shows the content in a window of its own, so that its panes can take the focus.
    void show()
    {
        window = std::make_unique<probe_window::ProbeWindow>("Main commands probe", juce::Rectangle<int>(40, 40, 1042, 695));
        window->addAndMakeVisible(*main);
        window->show();
    }

    void focus(juce::Component* pane)
    {
        // JUCE gives the focus only to a component that is on the screen, so show has to come
        // first. A null pane takes the focus away from everything.
        if (pane != nullptr)
            pane->grabKeyboardFocus();
        else
            juce::Component::unfocusAllComponents();
        probe_window::letMessagesRun(30);
    }

    // The steps a command leaves, those before it forgotten.
    Steps stepsOf(int commandId)
    {
        factory.steps.clear();
        // The component is called directly and not through the command manager, so a command runs
        // even when its state rule disables it. What it leaves to later messages is not in the
        // returned copy.
        main->perform(juce::ApplicationCommandTarget::InvocationInfo(commandId));
        return factory.steps;
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    RecordingMessageBoxes boxes;
    juce::ApplicationCommandManager commandManager;
    // The factory stands before the sequencers, which keep a reference to its steps, and before
    // main, which is built on it; destruction runs the other way round.
    FakePanelFactory factory;
    RecordingPlayerSequencer player{factory.steps};
    RecordingMixSequencer mix{factory.steps};
    std::unique_ptr<VantrelleComponent> main;
    std::unique_ptr<probe_window::ProbeWindow> window;
};
} // namespace main_commands
