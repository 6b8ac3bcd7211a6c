// The main window's content built over fake panels, in a window of the test's own under its display:
// the build order, the layout and its painted edges, the two views, the stored settings, the focus
// and delete dispatch, the command refreshes, the language change, quitting and the end of the
// background work (the start-up job, an export) before the panels go.
#include "app/VantrelleComponent.h"
#include "app/commands/ApplicationCommandManagerAccess.h"
#include "app/commands/CommandIds.h"
#include "app/miniwindows/MiniWindowContainer.h"
#include "app/progress/ProgressPoolComponent.h"
#include "app/toolbars/ControlToolBarComponent.h"
#include "app/toolbars/MixToolBarComponent.h"
#include "app/toolbars/PlayerToolBarComponent.h"
#include "foundation/dialogs/ProgressPoolInterface.h"
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/app/ProbeWindow.h"
#include "tests/app/main/MainWindowFakes.h"
#include "tests/app/toolbars/ToolBarFakes.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

namespace main_component_gui
{
using namespace main_window_fakes;
using probe_window::letMessagesRun;

// The settings file's value for a key, as xmllint reads it.
std::string storedSetting(const char* key)
{
    // The value is read from the file on disk, not from the settings object in memory, so callers
    // first destroy the component that writes it. XPath's string() gives an empty text for a key
    // that is missing, which then fails the comparison instead of the tool. The key goes between
    // single quotes, so it must not contain one.
    const auto value = runTool("xmllint", {"--xpath", std::string("string(//VALUE[@name='") + key + "']/@val)",
                                           settings::userSettingsFile().getFullPathName().toStdString()});
    // Cuts the line end that xmllint prints after the value; with no line end, find gives npos and
    // substr keeps the whole text.
    return value.substr(0, value.find('\n'));
}

// Holds the calling thread until it is asked to end.
void holdUntilTheThreadMustEnd()
{
    // JUCE answers false here for a thread that is not a juce::Thread, the message thread among
    // them, so a call from there would never return. Callers make sure that they are on a
    // background thread first.
    while (!juce::Thread::currentThreadShouldExit())
        juce::Thread::sleep(5);
}

// A progress panel whose first update holds the reporting thread until that thread is asked to end;
// it notes the hold and the removal of the tab, the reporting job's last act.
class LatchProgressPool : public ProgressPoolInterface
{
public:
    int addProgressTab() override { return 1; }
    void updateProgressTab(int, double, ProgressTextProvider) override
    {
        // The exchange sets the flag before the hold begins, so a test that polls it knows the
        // thread is inside the export. The first report reads false and goes on to hold; later
        // ones read true and return at once.
        if (held.exchange(true))
            return;
        holdUntilTheThreadMustEnd();
    }
    void setCancelCallback(int, boost::function<void()>) override {}
    void removeProgressTab(int) override { tabRemoved = true; }

    // Atomic because the reporting thread writes them while the test's thread polls or reads them.
    std::atomic<bool> held{false}, tabRemoved{false};
};

// Counts the command manager's questions about the shuffle command, which the shuffle button asks
// whenever the command states are refreshed.
class CountingVantrelleComponent : public VantrelleComponent
{
public:
    using VantrelleComponent::VantrelleComponent;

    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // Counts first and then passes the question on, so the command manager still gets the
        // component's real answer.
        if (id == commandids::shuffle)
            ++shuffleQuestions;
        VantrelleComponent::getCommandInfo(id, info);
    }

    // Tests compare this with a reading taken just before a trigger, not with zero, since
    // questions asked while the component was built may already be counted.
    int shuffleQuestions = 0;
};

// An edit that does nothing, to change the document through the undo manager.
class NoEdit : public juce::UndoableAction
{
public:
    // True reports success to the undo manager, which is what lets a test read the result of
    // undo() as the manager's own decision and not as a failed edit.
    bool perform() override { return true; }
    bool undo() override { return true; }
};

// Each test calls build() itself, so it can first store settings or prepare the factory that the
// component reads while it is constructed. The fakes are reached through the factory's pointers,
// which are usable after build() and until main is reset.
class VantrelleComponentGui : public testing::Test
{
protected:
    // The sample import is marked as done so that an ordinary build() adds no import to the
    // recorded steps; the test of the first start sets the flag back to false before it builds.
    VantrelleComponentGui()
    {
        // The version check at start ends at a closed port of this machine (the tests' proxy).
        setApplicationCommandManager(&commandManager);
        settings::getUserSettings().setValue(settings::keys::importedSampleMix, true);
    }

    ~VantrelleComponentGui() override
    {
        // The window only shows the content, which main owns, so it is taken down first. The
        // component then goes while the command manager is still registered, and the global
        // pointer is cleared last, before the manager it points to is destroyed with the other
        // members.
        window.reset();
        main.reset();
        setApplicationCommandManager(nullptr);
    }

    void build()
    {
        // A test that builds twice resets main first. Without that, make_unique would construct
        // the second component before the assignment destroyed the first, and both would register
        // with the same holder at once.
        main = std::make_unique<CountingVantrelleComponent>(factory);
        // The size on which the positions in the layout test depend: 1042 wide and 695 high.
        main->setBounds(0, 0, 1042, 695);
        // With a first target set, commands invoked through the manager start their search at the
        // component, whatever holds the keyboard focus.
        commandManager.setFirstCommandTarget(main.get());
    }

    // Shows the content in a window of its own and answers the window's id.
    std::string show()
    {
        // The window has the content's size, so the positions used for clicks and screenshots are
        // also the component's own coordinates. addAndMakeVisible takes no ownership here; main
        // stays the owner.
        window = std::make_unique<probe_window::ProbeWindow>("Main component probe", juce::Rectangle<int>(40, 40, 1042, 695));
        window->addAndMakeVisible(*main);
        return window->show();
    }

    // Looks at direct children only; image buttons inside the tool bars are not found.
    std::vector<juce::ImageButton*> imageButtons() const
    {
        std::vector<juce::ImageButton*> buttons;
        for (auto* child : main->getChildren())
            if (auto* button = dynamic_cast<juce::ImageButton*>(child))
                buttons.push_back(button);
        return buttons;
    }

    // Two shuffle buttons share one place, and only the working one carries the shuffle command.
    // The comparison with the argument picks the button that has the command for true and one that
    // lacks it for false. Image buttons that stay on top are passed over, and null means no match.
    juce::ImageButton* shuffleButton(bool working) const
    {
        for (auto* button : imageButtons())
            if ((button->getCommandID() == commandids::shuffle) == working && !button->isAlwaysOnTop())
                return button;
        return nullptr;
    }

    // Gives the first direct child of the type, or null. It doesn't look into grandchildren, so a
    // tool bar's buttons need a second loop over that bar's children.
    template <typename Child>
    Child* childOf() const
    {
        for (auto* child : main->getChildren())
            if (auto* found = dynamic_cast<Child*>(child))
                return found;
        return nullptr;
    }

    // Destroys the component and answers, for each fake panel in the order they go, whether the
    // background work had ended by then.
    std::vector<bool> destroyNoting(const std::atomic<bool>& ended)
    {
        // The answers are appended as the panels' deletion hooks fire, so front() belongs to the
        // panel deleted first, whatever the order in which the hooks are set below. With four
        // contents and two panels a full run gives six entries.
        std::vector<bool> endedAtDeletion;
        // The hook refers to the local vector and to the caller's flag, so the panels must be
        // deleted before this method returns; the reset of main below does that.
        const auto note = [&] { endedAtDeletion.push_back(ended.load()); };
        for (FakeContent* content : std::initializer_list<FakeContent*>{factory.mixList, factory.caseList,
                                                                         factory.computerHolder, factory.deviceHolder})
            content->onDeleted = note;
        for (FakePanel* panel : std::initializer_list<FakePanel*>{factory.mixPanel, factory.playerPanel})
            panel->onDeleted = note;
        main.reset();
        return endedAtDeletion;
    }

    // Members are constructed in this order and destroyed in reverse, so the test process is set
    // up before the look, the command manager and the component, and outlives them.
    WindowTestProcess process;
    probe_window::DefaultLook look;
    juce::ApplicationCommandManager commandManager;
    FakePanelFactory factory;
    std::unique_ptr<CountingVantrelleComponent> main;
    std::unique_ptr<probe_window::ProbeWindow> window;
};

TEST_F(VantrelleComponentGui, BuildsThePanelsInOrderOpensTheOutputAfterTheCommandsAndRegistersItself)
{
    // Minus one tells an audio start that never happened from one that came before any command was
    // registered, which would give 0.
    int commandsAtAudioStart = -1;
    factory.onAudioStart = [&] { commandsAtAudioStart = commandManager.getNumCommands(); };
    build();

    // The fakes append a step as they are built or called, so this one list checks both which
    // calls were made and their order, repeated calls included.
    const Steps expected{"computer library holder", "device library holder", "mix panel", "player panel",
                         "mix list", "case list", "library gets mix panel", "analyser queue refresh",
                         "analyser queue listener", "analyser queue listener", "analyser queue listener",
                         "audio start", "check device"};
    EXPECT_EQ(factory.steps, expected);
    EXPECT_EQ(commandsAtAudioStart, 51) << "the commands are registered before the output opens";

    auto* holder = VantrelleHolder::getInstance();
    EXPECT_EQ(VantrelleHolder::getVantrelleComponent(), main.get());
    EXPECT_EQ(VantrelleHolder::getMixComponent(), factory.mixPanel);
    EXPECT_EQ(VantrelleHolder::getPlayerComponent(), factory.playerPanel);
    EXPECT_EQ(VantrelleHolder::getComputerLibraryHolderComponent(), factory.computerHolder);
    EXPECT_EQ(VantrelleHolder::getDeviceLibraryHolderComponent(), factory.deviceHolder);
    EXPECT_NE(holder->getProgressPoolComponent(), nullptr);
    EXPECT_NE(holder->getMixExportManager(), nullptr);
    EXPECT_NE(holder->getITunesImportManager(), nullptr);
    EXPECT_FALSE(clipSwitches::useMappedFiles.load());
    EXPECT_EQ(main->getName(), "Vantrelle Editor");
    EXPECT_TRUE(main->isOpaque());

    // The holder outlives the component, so the pointers it hands out must be cleared when the
    // component goes; otherwise later callers would reach deleted panels.
    main.reset();
    EXPECT_EQ(VantrelleHolder::getVantrelleComponent(), nullptr);
    EXPECT_EQ(VantrelleHolder::getMixComponent(), nullptr);
    EXPECT_EQ(holder->getProgressPoolComponent(), nullptr);
}

TEST_F(VantrelleComponentGui, LaysOutTheChildrenAndPaintsTheEdgesAboveTheMixPanelAndBelowTheList)
{
    // The expected places stack up: the panels start at 67 and are 210 high, so the list starts at
    // 277, and with its height of 390 it ends at 667. Both panels have the same bounds because
    // only one of them shows at a time.
    build();
    const auto id = show();

    EXPECT_EQ(childOf<juce::MenuBarComponent>()->getBounds(), juce::Rectangle<int>(10, 0, 400, 17));
    EXPECT_EQ(factory.mixPanel->getBounds(), juce::Rectangle<int>(0, 67, 1042, 210));
    EXPECT_EQ(factory.playerPanel->getBounds(), juce::Rectangle<int>(0, 67, 1042, 210));
    EXPECT_EQ(childOf<MiniWindowList>()->getBounds(), juce::Rectangle<int>(0, 277, 1042, 390));
    EXPECT_EQ(childOf<ProgressPoolComponent>()->getBounds(), juce::Rectangle<int>(170, 670, 852, 26));
    EXPECT_EQ(shuffleButton(true)->getPosition(), juce::Point<int>(10, 676));
    EXPECT_EQ(shuffleButton(false)->getPosition(), juce::Point<int>(10, 676));
    EXPECT_EQ(childOf<MixToolBarComponent>()->getBounds(), juce::Rectangle<int>(0, 27, 602, 30));
    EXPECT_EQ(childOf<PlayerToolBarComponent>()->getBounds(), juce::Rectangle<int>(0, 27, 620, 30));
    EXPECT_EQ(childOf<ControlToolBarComponent>()->getBounds(), juce::Rectangle<int>(616, 27, 440, 30));

    // The points lie in the gaps between the children. For example, 66 is the last row above the
    // mix panel's top at 67, 668 lies between the list's end at 667 and the progress panel's top
    // at 670, and 694 is the last row of the window.
    const probe_window::Screenshot screen(id);
    for (const auto& [x, y] : {std::pair{700, 20}, {1030, 60}, {5, 66}, {100, 680}, {1035, 668}, {5, 694}})
        EXPECT_EQ(screen.at(x, y), "0D0D0D") << x << ", " << y;
    EXPECT_EQ(screen.at(500, 150), "305070") << "the mix panel covers its place";
}

TEST_F(VantrelleComponentGui, OpensInThePlayerViewWhenStoredSoAndChangeViewSwitchesAndIsStored)
{
    // Stored before build(), because the component chooses its opening view while it is
    // constructed.
    settings::getUserSettings().setValue(settings::keys::showMixView, false);
    build();
    auto& undoManager = *JuceUndoManager::getInstance();

    EXPECT_FALSE(main->isMixViewShown());
    EXPECT_TRUE(factory.playerPanel->isVisible());
    EXPECT_FALSE(factory.mixPanel->isVisible());
    EXPECT_TRUE(shuffleButton(true)->isVisible());
    EXPECT_FALSE(shuffleButton(false)->isVisible());
    EXPECT_FALSE(shuffleButton(false)->isEnabled());
    EXPECT_TRUE(childOf<PlayerToolBarComponent>()->isVisible());
    EXPECT_FALSE(childOf<PlayerToolBarComponent>()->isEnabled()) << "the player's bar opens disabled";
    EXPECT_FALSE(childOf<MixToolBarComponent>()->isVisible());
    // The edit itself is performed in the player view; what is refused there is the undo, which
    // must answer false although an edit has just been made.
    undoManager.perform(new NoEdit, {}, false);
    EXPECT_FALSE(undoManager.undo()) << "the player view has no undo";

    // The second argument asks for a synchronous call, so the switched view can be checked on the
    // next line without running messages.
    ASSERT_TRUE(commandManager.invokeDirectly(commandids::changeView, false));
    EXPECT_TRUE(main->isMixViewShown());
    EXPECT_TRUE(factory.mixPanel->isVisible());
    EXPECT_FALSE(factory.playerPanel->isVisible());
    EXPECT_FALSE(shuffleButton(true)->isVisible());
    EXPECT_TRUE(shuffleButton(false)->isVisible());
    EXPECT_TRUE(childOf<MixToolBarComponent>()->isVisible());
    EXPECT_FALSE(childOf<PlayerToolBarComponent>()->isVisible());
    EXPECT_FALSE(childOf<PlayerToolBarComponent>()->isEnabled());
    // A new transaction separates this edit from the one made in the player view, so the undo
    // below acts on this edit alone.
    undoManager.beginNewTransaction({});
    undoManager.perform(new NoEdit, {}, false);
    EXPECT_TRUE(undoManager.undo()) << "the mix view has undo";

    // The view is stored when the component is destroyed, so the file can be read only after this
    // reset. JUCE writes a true flag as "1".
    main.reset();
    EXPECT_EQ(storedSetting(settings::keys::showMixView), "1");
}

TEST_F(VantrelleComponentGui, MenuItemOutsideTheMenusRunsItsCommandAtOnce)
{
    build();
    // The second argument is the index of the menu. With 2 the call leaves the view as it is; with
    // -1, which belongs to no menu, the component carries out the command itself, and the view has
    // changed by the next line.
    main->menuItemSelected(commandids::changeView, 2);
    EXPECT_TRUE(main->isMixViewShown()) << "items of the six menus go through the command manager";
    main->menuItemSelected(commandids::changeView, -1);
    EXPECT_FALSE(main->isMixViewShown());
}

TEST_F(VantrelleComponentGui, StoredHeightsThatAgreeWithTheOpenWindowsAreRestoredAsProportions)
{
    auto& userSettings = settings::getUserSettings();
    // In the order of the window indices: 0 the mix list, 1 the case list, 2 the editor, 3 the
    // device library.
    const char* heightKeys[] = {settings::keys::mixesMiniWindowHeight, settings::keys::casesMiniWindowHeight,
                                settings::keys::editorMiniWindowHeight, settings::keys::deviceMiniWindowHeight};
    // A height of -1 stands for a closed window, the same value that the component stores for one
    // on destruction.
    struct Case
    {
        std::array<int, 4> heights;
        double editorToMixList;
    };
    // A height stored for the case list, which opens closed, disagrees: equal shares.
    for (const Case& stored : {Case{{100, -1, 200, -1}, 2.0}, Case{{100, 150, 200, -1}, 1.0}})
    {
        // All four keys are written on each turn, because destroying the previous turn's component
        // has stored its own heights over them.
        for (int i = 0; i < 4; ++i)
            userSettings.setValue(heightKeys[i], stored.heights[static_cast<std::size_t>(i)]);
        build();
        auto& list = *childOf<MiniWindowList>();
        // The stored 100 and 200 are not expected back as pixels, since the list is 390 high and
        // the open windows fill it. Only their ratio is compared: 2.0 when the stored heights are
        // used, 1.0 when they are dropped for equal shares.
        const double mixList = list.getWindow(0)->getHeight(), editor = list.getWindow(2)->getHeight();
        EXPECT_GT(mixList, 0);
        EXPECT_NEAR(editor / mixList, stored.editorToMixList, 0.08) << stored.heights[1];
        // The case list stays closed in both cases: a stored height of 150 doesn't open it.
        EXPECT_EQ(list.getWindow(1)->getHeight(), 0);
        main.reset();
    }
}

TEST_F(VantrelleComponentGui, DestructionStoresTheViewTheNormalisationAndEveryMiniWindow)
{
    build();
    // The heights are taken while the windows still exist, to be compared with what the
    // destruction writes. The case list and the device library are closed, so -1 is expected for
    // them instead of a height.
    const int mixListHeight = childOf<MiniWindowList>()->getWindow(0)->getHeight();
    const int editorHeight = childOf<MiniWindowList>()->getWindow(2)->getHeight();
    main.reset();

    using namespace settings::keys;
    const std::pair<const char*, std::string> expected[] = {
        {useNormalization, "1"},
        {showMixView, "1"},
        {showMixesMiniWindow, "1"},
        {showCasesMiniWindow, "0"},
        {showEditorMiniWindow, "1"},
        {showDeviceMiniWindow, "0"},
        {mixesMiniWindowHeight, std::to_string(mixListHeight)},
        {casesMiniWindowHeight, "-1"},
        {editorMiniWindowHeight, std::to_string(editorHeight)},
        {deviceMiniWindowHeight, "-1"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(storedSetting(key), value) << key;
}

TEST_F(VantrelleComponentGui, ALanguageChangeRebuildsTheCommandsStoresTheLanguageAndTellsThePanelsInOrder)
{
    build();
    // Drops the steps recorded during the build, so that the list compared below holds just what
    // the language change caused.
    factory.steps.clear();
    // The new texts must be in place before the signal, because the listeners look them up while
    // they handle it. JUCE takes ownership of the mappings object, and false makes its keys case
    // sensitive.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
        "language: Test\n\"tool_eq\" = \"Entzerrer\"\n\"menu_item_title_save_mix\" = \"Sichern\"\n"
        "\"menu_item_shortcut_save_mix\" = \"k\"\n",
        false));
    GlobalParameterHolder::getInstance()->getLanguageChangedSignal().emit("Test");

    EXPECT_EQ(commandManager.getCommandForID(commandids::saveMix)->shortName, "Sichern");
    const auto keys = commandManager.getKeyMappings()->getKeyPressesAssignedToCommand(commandids::saveMix);
    // The translated shortcut is just the letter "k"; the key press registered from it includes
    // Ctrl.
    EXPECT_TRUE(keys.contains(juce::KeyPress('k', juce::ModifierKeys::ctrlModifier, 0)));
    // The same number as after the build: the commands are replaced, not added a second time.
    EXPECT_EQ(commandManager.getNumCommands(), 51);
    EXPECT_EQ(settings::getUserSettings().getValue(settings::keys::language), "Test");
    const Steps expected{"mix list language", "mix panel language", "mix list language", "case list language",
                         "editor language", "device language"};
    EXPECT_EQ(factory.steps, expected);
    // The buttons are found by name, which stays "EQ" while the shown text becomes "Entzerrer".
    for (juce::Component* bar : std::initializer_list<juce::Component*>{childOf<MixToolBarComponent>(),
                                                                         childOf<PlayerToolBarComponent>()})
        for (auto* child : bar->getChildren())
            if (child->getName() == "EQ")
            {
                EXPECT_EQ(dynamic_cast<juce::Button*>(child)->getButtonText(), "Entzerrer") << "the bars' texts follow";
            }
    // The mappings are global to the process; null deletes the test's own and goes back to
    // untranslated texts.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
}

TEST_F(VantrelleComponentGui, TheFocusedPaneNamesThePaneForTheCommandsTheClipboardAndTheDeleteCommand)
{
    // Set before build(), so that all four windows are open from the start. A component can take
    // the keyboard focus only while it is showing, which is also why the device library is made
    // visible below.
    factory.openWindows = {true, true, true, true};
    build();
    factory.deviceHolder->connected = true;
    factory.deviceHolder->library.setVisible(true);
    show();

    using ClipboardPane = IVantrelleComponent::Pane;
    auto& computer = factory.computerHolder->library;
    auto& device = factory.deviceHolder->library;
    // One row for each pane, with the two answers that differ in detail. The computer's mix
    // library, for example, has a pane of its own for the commands but none for the clipboard,
    // while the device's tracks and cases are two panes that share one clipboard pane. A null
    // component means that nothing has the focus.
    struct Case
    {
        juce::Component* focused;
        MainPane pane;
        ClipboardPane clipboardPane;
        std::string deleteStep;
        bool playerView = false; // the player panel shows only there
    };
    // Without a mix sequencer holding the focus, deleting goes to the player panel.
    const Case cases[] = {
        {factory.mixPanel, MainPane::mixPanel, ClipboardPane::mix, "delete in player panel"},
        {factory.playerPanel, MainPane::playerPanel, ClipboardPane::none, "delete in player panel", true},
        {factory.mixList, MainPane::playList, ClipboardPane::mixList, "delete in mix list"},
        {factory.caseList, MainPane::caseList, ClipboardPane::caseList, "delete in player panel"},
        {&computer.tracks, MainPane::computerTrackLibrary, ClipboardPane::computerTrackLibrary, "delete in library"},
        {&computer.mixes, MainPane::computerMixLibrary, ClipboardPane::none, "delete in library"},
        {&computer.cases, MainPane::computerCaseLibrary, ClipboardPane::none, "delete in library"},
        {&device.tracks, MainPane::deviceTrackLibrary, ClipboardPane::deviceLibraryTable, "delete in player panel"},
        {&device.cases, MainPane::deviceCaseLibrary, ClipboardPane::deviceLibraryTable, "delete in player panel"},
        {nullptr, MainPane::none, ClipboardPane::none, "delete in player panel"},
    };
    for (const Case& focus : cases)
    {
        // The mix panel and the player panel are never visible together, so the view has to match
        // before the focus is given.
        if (focus.playerView)
            main->showPlayerView();
        else
            main->showMixView();
        if (focus.focused != nullptr)
            focus.focused->grabKeyboardFocus();
        else
            juce::Component::unfocusAllComponents();
        // Time for the focus change to be delivered before it is read.
        letMessagesRun(50);
        // A check of the setup: had the focus not arrived, the answers below would say nothing
        // about the pane. False means that focus on a child component doesn't count.
        ASSERT_TRUE(focus.focused == nullptr || focus.focused->hasKeyboardFocus(false)) << static_cast<int>(focus.pane);
        EXPECT_EQ(main->getFocusedMainPane(), focus.pane) << static_cast<int>(focus.pane);
        EXPECT_EQ(main->getFocusedPane(), focus.clipboardPane) << static_cast<int>(focus.pane);
        // Cleared for every row, so the comparison also shows that deleting reached one receiver
        // and no second one.
        factory.steps.clear();
        main->deleteSelected();
        EXPECT_EQ(factory.steps, Steps{focus.deleteStep}) << static_cast<int>(focus.pane);
    }
}

TEST_F(VantrelleComponentGui, SelectionFocusAndDocumentChangesEachRefreshTheCommandStates)
{
    build();
    show();
    commandManager.setFirstCommandTarget(main.get());
    // Lets refreshes still pending from building and showing run out, so they aren't credited to
    // the first trigger.
    letMessagesRun();

    const std::pair<const char*, std::function<void()>> triggers[] = {
        {"a pane's selection", [] { VantrelleHolder::getVantrelleComponent()->menuItemsChanged(); }},
        {"the focus", [&] { factory.mixList->grabKeyboardFocus(); }},
        {"the document", [] {
             JuceUndoManager::getInstance()->beginNewTransaction({});
             JuceUndoManager::getInstance()->perform(new NoEdit, {}, false);
         }},
        {"the main component", [&] { main->menuItemsChanged(); }},
    };
    for (const auto& [what, trigger] : triggers)
    {
        // The command manager refreshes its states asynchronously, so the count is taken before
        // the trigger and compared after messages have run. More than before is enough, as one
        // change may cause several questions.
        const int before = main->shuffleQuestions;
        trigger();
        letMessagesRun();
        EXPECT_GT(main->shuffleQuestions, before) << what;
    }
    const int before = main->shuffleQuestions;
    letMessagesRun();
    EXPECT_EQ(main->shuffleQuestions, before) << "nothing asks again without a change";
}

TEST_F(VantrelleComponentGui, QuitWaitsForTheMixLibraryToLetTheOpenMixClose)
{
    build();
    auto& mixes = factory.computerHolder->library.mixes;
    // The expectation is set after build(), since the fake library exists only from then on. Two
    // WillOnce clauses allow exactly two calls: each canQuit() must ask again and not reuse the
    // earlier refusal.
    EXPECT_CALL(mixes, canCloseCurrentMix).WillOnce(testing::Return(false)).WillOnce(testing::Return(true));
    EXPECT_FALSE(main->canQuit());
    EXPECT_TRUE(main->canQuit());
}

TEST_F(VantrelleComponentGui, TheFirstStartImportsTheSamplePackageOnceOnly)
{
    // Undoes the fixture's setting before the component reads it, which makes this build a first
    // start.
    settings::getUserSettings().setValue(settings::keys::importedSampleMix, false);
    build();
    // Every file of the package's folder goes to the library: its two tracks and the package.
    EXPECT_NE(std::find(factory.steps.begin(), factory.steps.end(), "import 3 files"), factory.steps.end())
        << testing::PrintToString(factory.steps);
    EXPECT_TRUE(settings::getUserSettings().getBoolValue(settings::keys::importedSampleMix, false));
    // The second build stands for the next start with the same settings, where the stored flag
    // must prevent another import.
    main.reset();

    factory.steps.clear();
    build();
    // Searching backwards from position 0 finds "import" only at the very start of a step: "import
    // 3 files" would give 0, and any other step gives npos.
    for (const auto& step : factory.steps)
        EXPECT_EQ(step.rfind("import", 0), std::string::npos) << step;
}

TEST_F(VantrelleComponentGui, QuittingWhileTheStartUpJobRunsEndsItBeforeThePanelsGo)
{
    std::atomic<bool> jobRunning{false}, jobEnded{false};
    // The queue is also refreshed on the message thread during the build. Holding there would hang
    // the test, so the hook returns at once and holds only the background job. The job's end is
    // noted after the hold, which means after its thread was asked to stop.
    factory.queue.onRefresh = [&] {
        if (juce::MessageManager::existsAndIsCurrentThread())
            return;
        jobRunning = true;
        holdUntilTheThreadMustEnd();
        jobEnded = true;
    };
    build();
    // Destroying the component before the job has begun would prove nothing, so the test waits up
    // to five seconds for the job to be inside its hold.
    ASSERT_TRUE(runMessagesUntil([&] { return jobRunning.load(); }, 5000));

    const auto endedAtDeletion = destroyNoting(jobEnded);
    // The first entry is enough for the next check: the flag doesn't go back to false, so a job
    // that had ended by the first deletion had ended by the others too.
    ASSERT_EQ(endedAtDeletion.size(), 6u);
    EXPECT_TRUE(endedAtDeletion.front()) << "the job ended before the first panel was deleted";
}
TEST_F(VantrelleComponentGui, TheToolBarsPickToolsOnTheMixLanesAndTheSearchFiltersTheLibraryAsTyped)
{
    toolbar_fakes::FakeMixSequencer sequencer;
    // Registered before the build and cleared only after the component is gone, so the component
    // doesn't outlive the local sequencer while it is the registered one.
    VantrelleHolder::getInstance()->setMixSequencerComponent(&sequencer);
    build();
    const auto id = show();
    juce::StringArray searches;
    // Set after build(), when the fake library exists. The action adds to the local list, so main
    // is reset before the test's end.
    ON_CALL(factory.computerHolder->library.tracks, setSearchText).WillByDefault([&](const juce::String& text) {
        searches.add(text);
    });

    // LOOP and EQ, each at its place on the mix tool bar (0, 27).
    for (const auto& [x, y] : {std::pair{458 + 36, 27 + 15}, {242 + 36, 27 + 15}})
    {
        xtools::click(id, x, y);
        letMessagesRun(200);
    }
    for (auto* child : childOf<MixToolBarComponent>()->getChildren())
        if (auto* tool = dynamic_cast<DraggableTextButton*>(child))
        {
            // EQ was clicked last, so it alone may be on; LOOP must have been switched off by that
            // click.
            EXPECT_EQ(tool->getToggleState(), tool->getName() == "EQ") << tool->getName();
        }
    EXPECT_EQ(sequencer.calls, (toolbar_fakes::Calls{"front 64", "front 16"}));

    // The search field sits at 616 + max(440 - 166, 247), 27 + 4, 130 x 21; its clear button at its
    // right end.
    xtools::click(id, 616 + 274 + 65, 27 + 4 + 10);
    // The click must have given the field the focus before the first letter is typed.
    letMessagesRun(200);
    for (const char* letter : {"l", "o", "v", "e"})
    {
        probe_window::type(id, letter); // letter by letter, as a hand types
        letMessagesRun(100);
    }
    EXPECT_EQ(searches.joinIntoString("|"), "l|lo|lov|love");
    // Works out to x 1009 and y 41, inside the clear button. The click must hand the library an
    // empty text at once, which makes five searches with the four letters.
    xtools::click(id, 616 + 274 + 130 - 15 + 4, 27 + 4 + 6 + 4);
    letMessagesRun(200);
    EXPECT_EQ(searches[searches.size() - 1], "");
    EXPECT_EQ(searches.size(), 5);
    main->clearSearch();
    EXPECT_EQ(searches.size(), 6) << "clearing the search hands the library an empty one";

    // The toggles show the windows' state from the start, and follow a window opened from the main
    // component or closed by the window itself.
    auto& windows = *childOf<MiniWindowList>();
    // Finds a toggle by its component name. An unknown name throws, so a renamed button fails the
    // test instead of passing for one that is off.
    const auto toggleOf = [this](const juce::String& name) {
        for (auto* child : childOf<ControlToolBarComponent>()->getChildren())
            if (child->getName() == name)
                return dynamic_cast<juce::Button*>(child)->getToggleState();
        throw std::logic_error("no toggle " + name.toStdString());
    };
    const char* const toggleNames[] = {"MIXES", "CASES", "EDITOR", "DEVICE"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(toggleOf(toggleNames[i]), windows.getWindow(i)->isOpen()) << toggleNames[i];
    // Index 1 is the window that the CASES toggle stands for. It is opened through the component
    // here and closed directly on the window below, so both ways are shown to reach the toggle.
    main->showMiniWindow(1, true);
    letMessagesRun(200);
    EXPECT_TRUE(windows.getWindow(1)->isOpen());
    EXPECT_TRUE(toggleOf("CASES"));
    windows.getWindow(1)->setOpen(false);
    letMessagesRun(200);
    EXPECT_FALSE(toggleOf("CASES"));

    main.reset();
    VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
}

TEST_F(VantrelleComponentGui, QuittingDuringAnExportCancelsItAndWaitsBeforeThePanelsGo)
{
    build();
    auto* holder = VantrelleHolder::getInstance();
    auto* exporter = holder->getMixExportManager();
    ASSERT_NE(exporter, nullptr);
    // The export's progress tab is a latch of the test's: its first report holds the export.
    LatchProgressPool latch;
    auto* panel = holder->getProgressPoolComponent();
    // The latch is in place only while the export starts, and the real panel is put back straight
    // after. That the latch is reached later shows that the export goes on reporting to the panel
    // it found at the start.
    holder->setProgressPoolComponent(&latch);
    const juce::TemporaryFile target(".ogg");
    ASSERT_TRUE(exporter->startExport(-1, -1, new MixDocument(juce::String()), target.getFile()));
    holder->setProgressPoolComponent(panel);
    // Once the latch is held, the export is under way and can't finish until its thread is asked
    // to end, so the destruction below is sure to meet a running export.
    ASSERT_TRUE(runMessagesUntil([&] { return latch.held.load(); }, 5000));

    // Removing the tab is the job's last report, so it serves as the sign that the export has
    // ended.
    const auto endedAtDeletion = destroyNoting(latch.tabRemoved);
    ASSERT_EQ(endedAtDeletion.size(), 6u);
    EXPECT_TRUE(endedAtDeletion.front()) << "the export ended before the first panel was deleted";
    EXPECT_FALSE(target.getFile().exists()) << "the export was cancelled, not finished";
}
} // namespace main_component_gui
