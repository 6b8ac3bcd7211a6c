// The main window's commands over fake panels, views and sequencers: which pane, view or sequencer
// each command reaches, the transport, shuffling, the reserved ids and the commands that ask the
// user through boxes.
#include "app/commands/CommandIds.h"
#include "app/commands/FunctionNotImplementedException.h"
#include "app/main/FirmwareFromFile.h"
#include "app/startup/UnhandledExceptionReport.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/files/ResourceFiles.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/app/main/MainCommandsFixture.h"
#include "tests/exchange/support/DeviceFixture.h"
#include "tests/support/CapturingLogger.h"

#include <gtest/gtest.h>

namespace main_commands
{
using namespace commandids;
using testing::InvokeWithoutArgs;

// The library views write their calls as "<prefix> <operation>".
void recordViewCalls(FakeLibrary& library, Steps& steps, const std::string& prefix)
{
    // InvokeWithoutArgs ignores whatever arguments the mocked method takes, so one writer serves
    // methods with differing signatures. The step text is built at once and stored by value in the
    // action, because `prefix` may be gone by the time the mock is called; `steps` is kept by
    // reference and so must outlive the library.
    auto writer = [&steps, prefix](const std::string& operation) {
        return InvokeWithoutArgs([&steps, step = prefix + " " + operation] { record(steps, step); });
    };
    auto& tracks = library.tracks;
    ON_CALL(tracks, editSelectedTracksInfo).WillByDefault(writer("tracks info"));
    ON_CALL(tracks, revealSelectedTrackFile).WillByDefault(writer("tracks reveal"));
    ON_CALL(tracks, selectAll).WillByDefault(writer("tracks select all"));
    ON_CALL(tracks, deselectAll).WillByDefault(writer("tracks select none"));
    ON_CALL(tracks, importDirectory).WillByDefault(writer("tracks import folder"));
    ON_CALL(tracks, importFiles).WillByDefault(writer("tracks import files"));
    ON_CALL(tracks, clearSearch).WillByDefault(writer("tracks clear search"));
    // Written out because the id belongs in the step: with the prefix "computer" and id 12 it
    // records "computer tracks show 12".
    ON_CALL(tracks, showTrack).WillByDefault([&steps, prefix](juce::int64 id) {
        record(steps, prefix + " tracks show " + std::to_string(id));
    });
    auto& mixes = library.mixes;
    // The method returns a bool, which `writer` does not supply, so the step is written by hand
    // before the answer.
    ON_CALL(mixes, createNewMix).WillByDefault([&steps, prefix] {
        record(steps, prefix + " mixes new");
        return true;
    });
    ON_CALL(mixes, editCurrentMix).WillByDefault(writer("mixes edit"));
    ON_CALL(mixes, saveCurrentMix).WillByDefault(writer("mixes save"));
    ON_CALL(mixes, saveCurrentMixAs).WillByDefault(writer("mixes save as"));
    ON_CALL(mixes, editSelectedMixInfo).WillByDefault(writer("mixes info"));
    ON_CALL(mixes, selectAll).WillByDefault(writer("mixes select all"));
    ON_CALL(mixes, deselectAll).WillByDefault(writer("mixes select none"));
    auto& cases = library.cases;
    ON_CALL(cases, createNewCase).WillByDefault(writer("cases new"));
    ON_CALL(cases, editSelectedCaseInfo).WillByDefault(writer("cases info"));
    ON_CALL(cases, selectAll).WillByDefault(writer("cases select all"));
    ON_CALL(cases, deselectAll).WillByDefault(writer("cases select none"));
}

// Builds the whole main window over the fakes with its four mini windows open and a device
// attached, so that a test can put the focus on a pane of its choice. Tests then compare the steps
// that one command leaves in the factory's shared list. The harness owns the window; the pointers
// kept by the factory are valid only while it stands.
class MainCommandsGui : public testing::Test
{
protected:
    MainCommandsGui()
    {
        // Must come before build(), since the factory hands these flags to the contents as it
        // makes them. The order is mix list, case list, editor, device.
        main.factory.openWindows = {true, true, true, true};
        main.build();
        // The device holder exists only after build(), and it hands out no library until
        // `connected` is set. Its library starts hidden too, so it is made visible here; otherwise
        // its views could not take the focus.
        main.factory.deviceHolder->connected = true;
        main.factory.deviceHolder->library.setVisible(true);
        // Both libraries write into the same list, so the prefix is what tells a call on the
        // computer's view from the same call on the device's view.
        recordViewCalls(computer(), main.factory.steps, "computer");
        recordViewCalls(main.factory.deviceHolder->library, main.factory.steps, "device");
        // JUCE gives the keyboard focus only to a component that is showing, so the window has to
        // be on screen before any test calls focus().
        main.show();
    }

    FakeLibrary& computer() { return main.factory.computerHolder->library; }
    FakeLibrary& device() { return main.factory.deviceHolder->library; }

    MainCommandsHarness main;
};

TEST_F(MainCommandsGui, EachCommandReachesTheViewOfTheFocusedPane)
{
    auto& factory = main.factory;
    juce::Component* const mixPanel = factory.mixPanel;
    juce::Component* const mixList = factory.mixList;
    juce::Component* const caseList = factory.caseList;
    juce::Component* const tracks = &computer().tracks;
    juce::Component* const mixes = &computer().mixes;
    juce::Component* const cases = &computer().cases;
    struct Case
    {
        int command;
        juce::Component* focused;
        Steps expected;
    };
    // The rows run in order against one window, so state carries over: the first showMixSleeve row
    // turns the sleeve on in the fake mix panel and the second turns it off again. An empty list
    // means that the command reaches nobody. getInfo on the device's tracks is such a row,
    // although that view would write "device tracks info" if it were called, while selectAll does
    // reach the same view.
    const Case cases_[] = {
        {newMix, nullptr, {"computer mixes new"}},
        {editMix, nullptr, {"computer mixes edit"}},
        {saveMix, tracks, {"computer mixes save"}},
        {saveMixAs, nullptr, {"computer mixes save as"}},
        {newCase, nullptr, {"computer cases new"}},
        {getInfo, tracks, {"computer tracks info"}},
        {getInfo, caseList, {"case list info"}},
        {getInfo, mixPanel, {"mix list info"}},
        {getInfo, mixList, {"mix list info"}},
        {getInfo, mixes, {"computer mixes info"}},
        {getInfo, cases, {"computer cases info"}},
        {getInfo, &device().tracks, {}},
        {revealFile, tracks, {"computer tracks reveal"}},
        {revealFile, caseList, {"case list reveal"}},
        {revealFile, mixList, {"mix list reveal"}},
        {revealFile, mixes, {}},
        {importMusic, nullptr, {"computer tracks import folder"}},
        {importMusicFiles, nullptr, {"computer tracks import files"}},
        {selectAll, tracks, {"computer tracks select all"}},
        {selectAll, mixes, {"computer mixes select all"}},
        {selectAll, cases, {"computer cases select all"}},
        {selectAll, caseList, {"case list select all"}},
        {selectAll, mixPanel, {"mix list select all"}},
        {selectAll, mixList, {"mix list select all"}},
        {selectAll, &device().tracks, {"device tracks select all"}},
        {selectAll, &device().mixes, {"device mixes select all"}},
        {selectAll, &device().cases, {"device cases select all"}},
        {selectNone, tracks, {"computer tracks select none"}},
        {selectNone, mixList, {"mix list select none"}},
        {selectNone, &device().cases, {"device cases select none"}},
        {selectAll, nullptr, {}},
        {showMixSleeve, nullptr, {"mix panel shows sleeve"}},
        {showMixSleeve, nullptr, {"mix panel hides sleeve"}},
        {deleteSelection, mixList, {"delete in mix list"}},
        {newCaseFromSelection, mixes, {}},
    };
    for (const Case& command : cases_)
    {
        // Repeated for each row so that every command starts from the mix view, with the mix panel
        // and its lists there to be focused. It comes before focus(), because changing the view
        // afterwards could move the focus away from the pane under test.
        main.main->showMixView();
        main.focus(command.focused);
        EXPECT_EQ(main.stepsOf(command.command), command.expected)
            << "command 0x" << std::hex << command.command << " in " << (command.focused ? command.focused->getName() : "none");
    }
}

TEST_F(MainCommandsGui, ANewCaseFromTheSelectionTakesTheSelectedTracksOfTheFocusedList)
{
    // Both selections are empty on purpose: the command still makes the case first and then hands
    // a description to the case list, so two steps are expected even with no track ids.
    main.factory.caseList->selection = {};
    main.focus(&computer().tracks);
    ON_CALL(computer().tracks, getSelectedTrackIds).WillByDefault(testing::Return(std::vector<juce::int64>{}));
    const Steps steps = main.stepsOf(newCaseFromSelection);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], "computer cases new");
    // rfind with position 0 tests for a prefix. The description that follows is left out of the
    // comparison, so its format can change without touching this test.
    EXPECT_EQ(steps[1].rfind("case list add ", 0), 0u) << "the case list takes the description after the case is made";
}

TEST_F(MainCommandsGui, OpenAndRenameArePassedOnAndTheReservedIdsThrowToTheApplicationsBox)
{
    // In JUCE a false result from perform() says that this target did not handle the command, so
    // it can go on to another target. The unknown id 0x7777 gets the same answer as the two named
    // commands.
    for (const int passedOn : {openMix, renameMix, 0x7777})
        EXPECT_FALSE(main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(passedOn))) << passedOn;
    // These ids are refused by an exception rather than by false. The test catches it and passes
    // it to reportUnhandledException itself, then expects exactly one box, which is why the
    // recorded boxes are cleared on each round.
    for (const int reserved : {0x2300, 0x2400})
    {
        main.boxes.shown.clear();
        try
        {
            main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(reserved));
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // box count below is checked as well.
            ADD_FAILURE() << "0x" << std::hex << reserved << " did not throw";
        }
        catch (const FunctionNotImplementedException& notBuilt)
        {
            EXPECT_STREQ(notBuilt.what(), "function not implemented");
            reportUnhandledException(&notBuilt, __FILE__, __LINE__);
        }
        ASSERT_EQ(main.boxes.shown.size(), 1u);
        EXPECT_EQ(main.boxes.shown[0].title, TRANS("function_not_implemented_title"));
    }
}

TEST_F(MainCommandsGui, TimeStretchPitchUndoAndRedo)
{
    // The pitch command is accepted but leaves the time stretch flag alone. The flag is global
    // rather than part of the window, and this check needs it to be off when the test begins.
    EXPECT_TRUE(main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(pitch)));
    EXPECT_FALSE(timeStretchEnabled.load());
    main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(timeStretch));
    EXPECT_TRUE(timeStretchEnabled.load());
    // Nothing to undo or redo: each is refused without a call that would fail.
    auto& undoManager = *JuceUndoManager::getInstance();
    // Empties the shared undo manager, which other tests in the same process may have filled. With
    // nothing to undo or redo, perform() still answers true, meaning that the command was handled
    // here.
    undoManager.clearUndoHistory();
    EXPECT_TRUE(main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(undo)));
    EXPECT_TRUE(main.main->perform(juce::ApplicationCommandTarget::InvocationInfo(redo)));
}

TEST_F(MainCommandsGui, PlayPauseTogglesTheSequencerOfTheContextOnlyWithClips)
{
    struct Case
    {
        int command;
        juce::Component* focused;
        int playerClips, mixClips;
        Steps expected;
    };
    // The rows build on each other because the sequencers remember whether they play: the first
    // row starts the player ("play 1") and the second, by the space key's command, stops it ("play
    // 0"). The mix panel and the mix list share the mix sequencer in the same way. No clips in the
    // sequencer of the context means no step, even if the other one has a clip, and a focused
    // library view reaches neither.
    const Case cases[] = {
        {playPause, main.factory.playerPanel, 1, 1, {"player play 1"}},
        {playPauseBySpace, main.factory.playerPanel, 1, 1, {"player play 0"}},
        {playPause, main.factory.playerPanel, 0, 1, {}},
        {playPause, main.factory.mixPanel, 1, 1, {"mix play 1"}},
        {playPauseBySpace, main.factory.mixList, 1, 1, {"mix play 0"}},
        {playPause, main.factory.mixList, 1, 0, {}},
        {playPause, &computer().mixes, 1, 1, {}},
    };
    for (const Case& command : cases)
    {
        main.player.layout.clips = command.playerClips;
        main.mix.layout.clips = command.mixClips;
        // The player panel is focused in the player view and the mix panes in the mix view, so the
        // matching view is chosen before the focus is set.
        if (command.focused == main.factory.playerPanel)
            main.main->showPlayerView();
        else
            main.main->showMixView();
        main.focus(command.focused);
        EXPECT_EQ(main.stepsOf(command.command), command.expected) << command.focused->getName();
    }
}

TEST_F(MainCommandsGui, PreviousRestartsTheTrackFromThreeSecondsAndNextAndPreviousSkipInTheMix)
{
    main.player.layout.clips = main.mix.layout.clips = 1;
    main.player.source.currentTrackId = 7;
    main.main->showPlayerView();
    main.focus(main.factory.playerPanel);
    const double rate = vexolin::audioengine::getEngineSampleRate();

    // Positions are in samples, so seconds are multiplied by the engine's rate. At 44100 Hz, 2.9 s
    // is sample 127890 and goes to the previous track, while 3.0 s is sample 132300 and rewinds to
    // 0 without asking the source. The limit itself therefore already counts as a restart.
    main.player.stream.seek(2.9 * rate, true, false);
    EXPECT_EQ(main.stepsOf(previous), Steps{"player source previous"});
    main.player.stream.seek(3.0 * rate, true, false);
    EXPECT_EQ(main.stepsOf(previous), Steps{});
    EXPECT_EQ(main.player.stream.getPosition(), 0.0) << "at 3 s the track starts again";
    EXPECT_EQ(main.stepsOf(next), Steps{"player source next"});
    // The fake source holds its current track only while the id is above 0, so with 0 the command
    // stops before playNext() and no step is written.
    main.player.source.currentTrackId = 0;
    EXPECT_EQ(main.stepsOf(next), Steps{}) << "a source without its current track skips nowhere";

    // In the mix view the same two commands go to the mix sequencer as skips and leave the
    // player's source alone.
    main.main->showMixView();
    main.focus(main.factory.mixPanel);
    EXPECT_EQ(main.stepsOf(next), Steps{"mix skip next"});
    EXPECT_EQ(main.stepsOf(previous), Steps{"mix skip previous"});
}

TEST_F(MainCommandsGui, VolumeStepsAreTwentyFiveSixthsInTheContextOnly)
{
    main.main->showPlayerView();
    main.focus(main.factory.playerPanel);
    // The step holds the bits of the float in hexadecimal, which makes the comparison exact.
    // 0x40855555 has exponent 2 and fraction 349525/8388608, so it is 4 x 1.0416666, about
    // 4.1666665 or 25/6. 0xc0855555 is the same number with the sign bit set, for the step down.
    EXPECT_EQ(main.stepsOf(volumeUp), Steps{"player volume 40855555"});
    EXPECT_EQ(main.stepsOf(volumeDown), Steps{"player volume c0855555"});
    main.main->showMixView();
    main.focus(main.factory.mixList);
    EXPECT_EQ(main.stepsOf(volumeUp), Steps{"mix volume 40855555"});
    // A library view belongs to neither the player nor the mix, so no volume changes.
    main.focus(&computer().cases);
    EXPECT_EQ(main.stepsOf(volumeDown), Steps{});
}

TEST_F(MainCommandsGui, ShuffleTellsBothSourcesAndSwapsTheFourImages)
{
    // juce::Image compares equal only when both refer to the same shared pixel data, not when two
    // pictures look alike. The comparisons below therefore depend on the cache handing out the
    // same image that the button was given.
    auto imageOf = [](const char* name) { return juce::ImageCache::getFromFile(juce::File(getResourceFile(name))); };
    juce::ImageButton* working = nullptr;
    juce::ImageButton* disabled = nullptr;
    // The two shuffle buttons are found among the window's children as the image buttons that are
    // not always on top: the one carrying the shuffle command is the working one, the other is the
    // disabled one. A further image button of that kind in the window would overwrite one of these
    // pointers.
    for (auto* child : main.main->getChildren())
        if (auto* button = dynamic_cast<juce::ImageButton*>(child); button != nullptr && !button->isAlwaysOnTop())
            (button->getCommandID() == shuffle ? working : disabled) = button;
    ASSERT_NE(working, nullptr);
    ASSERT_NE(disabled, nullptr);

    // Both sources are told, whichever is in use, and the track library comes first. The second
    // run of the command must send 0 to both and bring back the other images.
    EXPECT_EQ(main.stepsOf(shuffle), (Steps{"track library shuffle 1", "case list shuffle 1"}));
    EXPECT_TRUE(main.main->isShuffleOn());
    EXPECT_EQ(working->getNormalImage(), imageOf("shuffle_on.png"));
    EXPECT_EQ(working->getDownImage(), imageOf("shuffle_on.png"));
    EXPECT_EQ(disabled->getOverImage(), imageOf("shuffle_disabled_on.png"));

    EXPECT_EQ(main.stepsOf(shuffle), (Steps{"track library shuffle 0", "case list shuffle 0"}));
    EXPECT_FALSE(main.main->isShuffleOn());
    EXPECT_EQ(working->getOverImage(), imageOf("shuffle_off.png"));
    EXPECT_EQ(disabled->getNormalImage(), imageOf("shuffle_disabled_off.png"));
}

TEST_F(MainCommandsGui, ShowCurrentTrackOnlyWhilePlayingATrack)
{
    struct Case
    {
        bool playing;
        juce::int64 trackId;
        Steps expected;
    };
    // Only the first state gives steps, and their order counts: the search is cleared before track
    // 12 is shown. The other two each lack one condition, the playing or the track id.
    for (const Case& state : {Case{true, 12, {"computer tracks clear search", "computer tracks show 12"}},
                              Case{false, 12, {}}, Case{true, 0, {}}})
    {
        main.player.playing = state.playing;
        main.player.source.currentTrackId = state.trackId;
        EXPECT_EQ(main.stepsOf(showCurrentTrack), state.expected) << state.playing << " " << state.trackId;
    }
}

TEST_F(MainCommandsGui, PreviewMarkersToggle)
{
    // The steps are not looked at here, as the result is read from the mix layout; running the
    // same command twice must bring the flag back to false.
    main.stepsOf(showPreviewMarkers);
    EXPECT_TRUE(main.mix.layout.previewMarkers);
    main.stepsOf(showPreviewMarkers);
    EXPECT_FALSE(main.mix.layout.previewMarkers);
}

TEST_F(MainCommandsGui, ThePrefabQuestionExportsPlainlyObfuscatedOrNotAtAll)
{
    // Each export asks for its file first: a chooser shown tells that it ran (it is cancelled here).
    ON_CALL(computer().mixes, getSelectedMixId).WillByDefault(testing::Return(4));
    // In the order of the buttons, 1 is "no", 2 is "yes" and 0 is "cancel". The first two go on to
    // the file chooser, which makes two boxes; 0 ends at the question, which leaves one. Only one
    // answer is queued each time, so it is used up by the question.
    for (const int answer : {1, 2, 0})
    {
        main.boxes.shown.clear();
        main.boxes.answers = {answer};
        main.stepsOf(exportWithTracks);
        // Stops the test before shown[0] is read from an empty list.
        ASSERT_FALSE(main.boxes.shown.empty());
        const auto& question = main.boxes.shown[0];
        EXPECT_EQ(question.kind, RecordingMessageBoxes::Kind::yesNoCancel);
        EXPECT_EQ(question.icon, MessageBoxIcon::warning);
        EXPECT_EQ(question.title, "Export for prefab mix?");
        EXPECT_TRUE(question.message.startsWith("Do you wish to obfuscate the mix document"));
        EXPECT_EQ(question.buttons, juce::StringArray(TRANS("no"), TRANS("yes"), TRANS("cancel")));
        EXPECT_EQ(main.boxes.shown.size(), answer == 0 ? 1u : 2u) << answer;
    }
}

TEST(FirmwareFromFile, TheVersionIsTheFourCharactersFromIndexFour)
{
    // The extension does not count: "firm12.vfw" gives "12" and not "12.v". Longer names are cut
    // after four characters, and "fw", which ends before index 4, gives an empty version.
    const std::pair<const char*, const char*> cases[] = {
        {"firm1234.vfw", "1234"}, {"firm12.vfw", "12"}, {"firm123456.vfw", "1234"}, {"fw.vfw", ""}};
    for (const auto& [name, version] : cases)
        EXPECT_EQ(firmwareVersionOfFile(juce::File("/tmp").getChildFile(name)), version) << name;
}

TEST_F(MainCommandsGui, FirmwareFromAFileLogsTheVersionItTakes)
{
    CapturingLogger log;
    juce::Logger::setCurrentLogger(&log);
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("firm1234.vfw");
    // The answer to the file chooser. The test does not create the file, and the version in the
    // log comes from its name: "firm1234" gives "1234".
    main.boxes.answers = {file};
    main.stepsOf(updateFirmware);
    // juce::Logger keeps a plain pointer, so it is reset before `log` goes out of scope, and
    // before the ASSERT below, which could leave the test early.
    juce::Logger::setCurrentLogger(nullptr);

    ASSERT_FALSE(main.boxes.shown.empty());
    EXPECT_EQ(main.boxes.shown[0].kind, RecordingMessageBoxes::Kind::openFile);
    EXPECT_EQ(main.boxes.shown[0].title, TRANS("device_firmware_file"));
    EXPECT_EQ(main.boxes.shown[0].filter, "*.vfw");
    EXPECT_TRUE(log.lines.joinIntoString("\n").contains("Got version from file:firm1234.vfw version:1234"))
        << log.lines.joinIntoString("\n");
}

// Without a device the ejection fails: the user is told in the box without icon.
TEST_F(MainCommandsGui, AFailedEjectionShowsItsBox)
{
    // The mount table and the volume control are declared before `link`, which is built on them,
    // so they are destroyed after it even if an ASSERT ends the test early.
    EditableMountTable mounts;
    RecordingVolumeControl control;
    auto link = std::make_unique<DeviceCommunication>(DeviceCommunication::Platform{mounts, control, [](int) {}});
    // Puts the local object in the singleton's place without giving up ownership: `link` still
    // owns it, and its destruction empties the holder again.
    DeviceCommunication::singletonHolder.instance = link.get();
    main.boxes.shown.clear();
    main.stepsOf(ejectDevice);
    ASSERT_EQ(main.boxes.shown.size(), 1u);
    EXPECT_EQ(main.boxes.shown[0].kind, RecordingMessageBoxes::Kind::message);
    EXPECT_EQ(main.boxes.shown[0].icon, MessageBoxIcon::none);
    EXPECT_EQ(main.boxes.shown[0].title, TRANS("could_not_unmount_vantrelle_title"));
    EXPECT_EQ(main.boxes.shown[0].message, TRANS("could_not_unmount_vantrelle_message"));
    link.reset(); // clears the instance
}
} // namespace main_commands
