/*
 * Builds the main view from the panels a factory supplies, lays them out, switches between mix and
 * player, and routes menus, shortcuts, delete and quit to the part concerned. The constructor
 * publishes shared parts in a global holder, through which other code finds them; the destructor
 * withdraws the panels before deleting them. Lists and libraries move into mini windows once
 * created, so later code reaches them through stored interface pointers, not the emptied owning
 * ones. Changes of focus, undo state and menus all lead to one asynchronous refresh of the command
 * states.
 */
#include "app/VantrelleComponent.h"

#include "analysis/discid/DiscIdManager.h"
#include "app/commands/ApplicationCommandManagerAccess.h"
#include "app/commands/CommandIds.h"
#include "app/commands/CommandStateRules.h"
#include "app/commands/MenuLayout.h"
#include "app/main/CommandTargets.h"
#include "app/main/MainCommandState.h"
#include "app/main/MainCommands.h"
#include "app/main/MainLayout.h"
#include "app/main/MiniWindowSettings.h"
#include "app/main/MissingTrackRecheck.h"
#include "app/main/PublishFlow.h"
#include "app/main/SampleMixImport.h"
#include "app/miniwindows/MiniWindowContainer.h"
#include "app/progress/ProgressPoolComponent.h"
#include "app/toolbars/ControlToolBarComponent.h"
#include "app/toolbars/MixToolBarComponent.h"
#include "app/toolbars/PlayerToolBarComponent.h"
#include "app/startup/UnhandledExceptionReport.h"
#include "exchange/itunes/ITunesImportManager.h"
#include "foundation/async/NewThreadCallBack.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixmodel/clip/ClipSwitches.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"
#include "webservice/client/Communication.h"

namespace
{
const juce::Colour edgeColour(0xff0d0d0d);
// The translated titles of the mini windows (the case list shares the mix list's) and their least heights.
constexpr int listWindowMinimumHeight = 80;
constexpr int libraryWindowMinimumHeight = 120;
// An export still running at quit is cancelled; its thread ends within this time.
constexpr int exportStopTimeoutMs = 10000;

// Goes through JUCE's image cache, so toggling shuffle can reuse a loaded image instead of
// decoding the file again.
juce::Image resourceImage(const char* name)
{
    return juce::ImageCache::getFromFile(juce::File(getResourceFile(name)));
}

void setButtonImage(juce::ImageButton& button, const juce::Image& image)
{
    // One image serves the normal, hover and pressed states. The first true also resizes the
    // button to its image, which is why resized only has to set the position of such buttons.
    button.setImages(true, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
}

// Casts across from an interface to the component that implements it. A null face, or one that is
// no component, gives null.
template <typename Face>
const juce::Component* componentOf(Face* face)
{
    return dynamic_cast<const juce::Component*>(face);
}

// Reloads the lanes of a sequencer once an analysis has finished; the sequencer is looked up then,
// as the panels register theirs when they have one.
void refreshLanes(ISequencerComponent* (*sequencer)())
{
    if (auto* registered = sequencer())
        if (auto* layout = registered->getChannelLayout())
            layout->refreshLayout();
}

// What a delete can act on. findDeleteTarget picks one from the keyboard focus, and deleteSelected
// and canDeleteSelected switch on the result.
enum class DeleteTarget
{
    computerLibrary,
    playList,
    mixPanel,
    playerPanel,
};
} // namespace

VantrelleComponent::VantrelleComponent(MainPanelFactory& factory)
    : audioManager(factory.createOutputDevice()),
      commandState(std::make_unique<MainCommandState>(*this)),
      commands(std::make_unique<MainCommands>(*this)),
      menuBar(nullptr),
      commandRefresh([this] { refreshCommandStates(); })
{
    const juce::Image resizeImage = resourceImage("resize_window.png");
    auto* holder = VantrelleHolder::getInstance();
    // Published before the children are made, so one that looks up the main component while being
    // built finds it.
    holder->setVantrelleComponent(this);
    holder->setMixExportManager(&mixExporter);

    setButtonImage(resizeCornerButton, resizeImage);
    resizeCornerButton.setAlwaysOnTop(true);
    addAndMakeVisible(resizeCornerButton);
    menuBar.setModel(this);
    addAndMakeVisible(menuBar);
    setName("Vantrelle Editor");
    setOpaque(true);
    setVisible(true);

    Communication::getInstance()->checkForNewVersionAtStartUp();
    // Made and published early but started only at the end of this constructor, when the libraries
    // and the progress strip exist.
    iTunesImport = std::make_unique<iTunesImportManager>();
    holder->setITunesImportManager(iTunesImport.get());
    progressPanel = std::make_unique<ProgressPoolComponent>();
    addAndMakeVisible(*progressPanel);
    holder->setProgressPoolComponent(progressPanel.get());
    // The order matters from here: the panels are made with the computer library taken from its
    // holder, and the mini windows' set-up calls the control bar, so the tool bars must exist by
    // then.
    createLibraryHolders(factory);
    startDiscIdManager();
    createPanels(factory);
    createToolBars();
    connectAnalyserListeners();
    createMiniWindows();
    addToolBars();

    // storeSettings writes this switch back at the end, so the default true applies only until a
    // value has been saved.
    clipSwitches::useNormalization = settings::getUserSettings().getBoolValue(settings::keys::useNormalization, true);
    clipSwitches::useMappedFiles = false;
    localPublicationRulesOff = true;
    languageConnection = GlobalParameterHolder::getInstance()->getLanguageChangedSignal().connect(
        [this](const juce::String& language) { languageChanged(language); });
    startMissingTrackRecheck();
    createShuffleButtons();
    // Touches both panels, the tool bars and the shuffle buttons, so it has to follow the creation
    // of them all.
    setViewShown(settings::getUserSettings().getBoolValue(settings::keys::showMixView, true));
    JuceUndoManager::getInstance()->addChangeListener(this);
    juce::Desktop::getInstance().addFocusChangeListener(this);

    importSampleMixOnFirstRun();
    registerCommands();
    // Audio, the device check and the import start last, when the panels, commands and progress
    // strip are in place.
    audioManager.start();
    deviceLibraryHolder.face->checkDevice();
    iTunesImport->startIfEnabled();
}

VantrelleComponent::~VantrelleComponent()
{
    // Both threads report to children (the analyser queue of the track view, the progress strip):
    // they end before any child goes.
    endBackgroundWork();
    audioManager.stop();
    // Reads the visible view and the mini windows, so it must run before the children are deleted.
    storeSettings();

    juce::Desktop::getInstance().removeFocusChangeListener(this);
    JuceUndoManager::getInstance()->removeChangeListener(this);
    languageConnection.disconnect();
    for (auto& listener : analyserListeners)
        listener.disconnect();
    // Cancelled after the focus and undo listeners are removed, so neither can queue another
    // refresh behind it.
    commandRefresh.cancelPendingUpdate();
    menuBar.setModel(nullptr);

    auto* holder = VantrelleHolder::getInstance();
    iTunesImport.reset();
    holder->setITunesImportManager(nullptr);
    holder->setProgressPoolComponent(nullptr);
    // The holder outlives this component. The panels are withdrawn while they still exist, so no
    // lookup during their destruction can return a deleted one.
    holder->setMixComponent(nullptr);
    // The computer mix view listens to the mix panel's stream, which may go first.
    if (computerLibraryHolder.face != nullptr)
        if (ILibraryComponent* computerLibrary = computerLibraryHolder.face->getLibraryComponent())
            computerLibrary->setMixComponent(nullptr);
    holder->setPlayerComponent(nullptr);
    holder->setComputerLibraryHolderComponent(nullptr);
    holder->setDeviceLibraryHolderComponent(nullptr);
    holder->setVantrelleComponent(nullptr);
    // Called explicitly so that the children go in the order chosen there, not in reverse order of
    // declaration.
    deleteChildComponents();
}

void VantrelleComponent::endBackgroundWork()
{
    // The handlers of startUpJob capture this, so the thread that runs them has to end while the
    // object is whole.
    startUpThread.reset();
    mixExporter.stopThread(exportStopTimeoutMs);
}

void VantrelleComponent::storeSettings()
{
    auto& userSettings = settings::getUserSettings();
    userSettings.setValue(settings::keys::useNormalization, clipSwitches::useNormalization.load());
    userSettings.setValue(settings::keys::showMixView, isMixViewShown());
    miniwindowsettings::store(*miniWindowList);
}

void VantrelleComponent::deleteChildComponents()
{
    // Only detaches the children from this component; they are deleted by the resets of the owning
    // members below.
    removeAllChildren();
    // The bars follow the sequencers and store the search: they go first.
    controlToolBar.reset();
    playerToolBar.reset();
    mixToolBar.reset();
    // The two lists and both library holders were moved into the mini windows and go with them.
    // Clearing their own members below only drops what is left there.
    miniWindowList.reset();
    caseListPanel = {};
    mixListPanel = {};
    playerPanel = {};
    mixPanel = {};
    deviceLibraryHolder = {};
    computerLibraryHolder = {};
    progressPanel.reset();
}

void VantrelleComponent::createLibraryHolders(MainPanelFactory& factory)
{
    auto* holder = VantrelleHolder::getInstance();
    computerLibraryHolder = factory.createComputerLibraryHolder();
    // The interface pointer stays valid when createMiniWindows later moves the owning pointer into
    // a window, because the component itself does not move.
    holder->setComputerLibraryHolderComponent(computerLibraryHolder.face);
    addAndMakeVisible(*computerLibraryHolder.component);
    deviceLibraryHolder = factory.createDeviceLibraryHolder();
    holder->setDeviceLibraryHolderComponent(deviceLibraryHolder.face);
    addAndMakeVisible(*deviceLibraryHolder.component);
}

void VantrelleComponent::createPanels(MainPanelFactory& factory)
{
    // May be null, as the check further down allows; the factory then receives null too.
    ILibraryComponent* computerLibrary = computerLibraryHolder.face->getLibraryComponent();
    mixPanel = factory.createMixPanel(computerLibrary);
    playerPanel = factory.createPlayerPanel(computerLibrary);
    mixListPanel = factory.createMixList(computerLibrary);
    caseListPanel = factory.createCaseList(computerLibrary);
    mixList = mixListPanel.face;
    caseList = caseListPanel.face;

    auto* holder = VantrelleHolder::getInstance();
    holder->setPlayerComponent(playerPanel.face);
    holder->setMixComponent(mixPanel.face);
    if (computerLibrary != nullptr)
        computerLibrary->setMixComponent(mixPanel.face);
    refreshTrackAnalyzerQueue();
    // Added hidden, because both panels share the same bounds and setViewShown later makes exactly
    // one of them visible.
    addChildComponent(*mixPanel.component);
    addChildComponent(*playerPanel.component);
}

void VantrelleComponent::createToolBars()
{
    mixToolBar = std::make_unique<MixToolBarComponent>();
    playerToolBar = std::make_unique<PlayerToolBarComponent>();
    controlToolBar = std::make_unique<ControlToolBarComponent>(static_cast<ControlToolBarHost&>(*this));
}

void VantrelleComponent::addToolBars()
{
    // Gives the bars the saved view at once; the constructor's later setViewShown applies the same
    // choice to everything else that depends on it.
    const bool mixView = settings::getUserSettings().getBoolValue(settings::keys::showMixView, true);
    addChildComponent(*mixToolBar);
    addChildComponent(*playerToolBar);
    mixToolBar->setVisible(mixView);
    playerToolBar->setVisible(!mixView);
    addAndMakeVisible(*controlToolBar);
    // Showing the player's bar later enables it.
    playerToolBar->setEnabled(false);
}

void VantrelleComponent::connectAnalyserListeners()
{
    auto* queue = VantrelleHolder::getTrackAnalyzerQueue();
    if (queue == nullptr)
        return;
    // These callbacks capture nothing and find their target when called, so they never hold a
    // pointer to a panel that has gone.
    analyserListeners[0] = queue->addListener([] { refreshLanes(&VantrelleHolder::getMixSequencerComponent); });
    analyserListeners[1] = queue->addListener([] { refreshLanes(&VantrelleHolder::getPlayerSequencerComponent); });
    analyserListeners[2] = queue->addListener([] {
        if (auto* cases = computerCaseLibrary())
            cases->refresh();
    });
}

void VantrelleComponent::createMiniWindows()
{
    miniWindowList = std::make_unique<MiniWindowList>();
    addAndMakeVisible(*miniWindowList);
    // Taken before the moves below, which leave the owning members null while the components live
    // on in the windows.
    computerLibraryContent = computerLibraryHolder.component.get();
    deviceLibraryContent = deviceLibraryHolder.component.get();
    // The order of adding fixes the indices: 0 is the mix list, 1 the case list, 2 the computer
    // library and 3 the device library. The control bar and openMiniWindow address the windows by
    // these numbers, so a reordering here must be matched there.
    miniWindowList->addWindow(
        new MiniWindow(std::move(mixListPanel.component), TRANS("drag_bar_mix_list"), listWindowMinimumHeight));
    miniWindowList->addWindow(
        new MiniWindow(std::move(caseListPanel.component), TRANS("drag_bar_mix_list"), listWindowMinimumHeight));
    miniWindowList->addWindow(new MiniWindow(std::move(computerLibraryHolder.component), TRANS("drag_bar_editor"),
                                             libraryWindowMinimumHeight));
    miniWindowList->addWindow(new MiniWindow(std::move(deviceLibraryHolder.component), TRANS("drag_bar_device"),
                                             libraryWindowMinimumHeight));
    // Restored before the signals are connected; the followMiniWindow call in the loop then brings
    // each toggle into line with the restored state.
    miniwindowsettings::restoreLayout(*miniWindowList);
    // The control bar's toggles follow the windows however they open or close (their own header, a
    // content's request); the bar goes first when the window closes.
    for (int index = 0; index < ControlToolBarComponent::miniWindowCount; ++index)
    {
        miniWindowList->getWindow(index)->openStateChanged.connect([this, index](bool) {
            if (controlToolBar != nullptr)
                controlToolBar->followMiniWindow(index);
        });
        controlToolBar->followMiniWindow(index);
    }
}

void VantrelleComponent::startMissingTrackRecheck()
{
    // The analyser queue is refreshed on both outcomes: here after the recheck, even when no
    // repository is open, and in the cancelled handler when the recheck is called off.
    startUpJob.run.connect([this](juce::Thread* thread) {
        if (auto* repository = MusicRepository::getCurrent())
            recheckMissingTracks(*repository, DiscIdDictionary::getInstance(), thread);
        refreshTrackAnalyzerQueue();
    });
    startUpJob.cancelled.connect([this](juce::Thread*) { refreshTrackAnalyzerQueue(); });
    // Created only after both handlers are connected, so the thread cannot run the job without
    // them.
    startUpThread = std::make_unique<NewThreadCallBack>(startUpJob);
    startUpThread->startAtLowestPriority();
}

void VantrelleComponent::createShuffleButtons()
{
    // Shuffle starts switched off, as storeSettings does not keep it. The call also gives both
    // buttons their images and thereby their sizes.
    showShuffle(false);
    if (auto* commandManager = getApplicationCommandManager())
        shuffleButton.setCommandToTrigger(commandManager, commandids::shuffle, true);
    disabledShuffleButton.setEnabled(false);
    addChildComponent(shuffleButton);
    addChildComponent(disabledShuffleButton);
}

void VantrelleComponent::registerCommands()
{
    // Built first, because registration calls back into getAllCommands and getCommandInfo, which
    // both read the table. languageChanged runs this method again to get a table in the new
    // language.
    commandTable = buildCommandTable();
    if (auto* commandManager = getApplicationCommandManager())
    {
        commandManager->registerAllCommandsForTarget(this);
        setApplicationCommandManagerToWatch(commandManager);
    }
}

void VantrelleComponent::refreshTrackAnalyzerQueue()
{
    if (auto* queue = VantrelleHolder::getTrackAnalyzerQueue())
        queue->refresh();
}

void VantrelleComponent::paint(juce::Graphics& g)
{
    // The component is opaque, so it must itself paint what its children leave open: the area
    // above the mix panel and the strip below the mini windows.
    g.setColour(edgeColour);
    g.fillRect(0, 0, getWidth(), mixPanel.component->getY());
    const int listBottom = miniWindowList->getBottom();
    g.fillRect(0, listBottom, getWidth(), getHeight() - listBottom);
}

void VantrelleComponent::resized()
{
    // Uses nearly all the children without null checks. That works because the constructor sets no
    // size: the window sizes this component once it is complete.
    const MainLayout layout = MainLayout::forSize(getWidth(), getHeight());
    menuBar.setBounds(layout.menuBar);
    mixToolBar->setBounds(layout.mixToolBar);
    playerToolBar->setBounds(layout.playerToolBar);
    controlToolBar->setBounds(layout.controlToolBar);
    mixPanel.component->setBounds(layout.mixPanel);
    playerPanel.component->setBounds(layout.mixPanel);
    miniWindowList->setBounds(layout.miniWindowList);
    progressPanel->setBounds(layout.progressPanel);
    shuffleButton.setTopLeftPosition(layout.shuffleButtons);
    disabledShuffleButton.setTopLeftPosition(layout.shuffleButtons);
    resizeCornerButton.setTopLeftPosition(layout.resizeCorner);
}

bool VantrelleComponent::isMixViewShown() const
{
    // The panel's visibility is the only record of the current view; storeSettings saves it from
    // here.
    return mixPanel.component->isVisible();
}

void VantrelleComponent::showMixView()
{
    setViewShown(true);
}

void VantrelleComponent::showPlayerView()
{
    setViewShown(false);
}

void VantrelleComponent::setViewShown(bool mixView)
{
    mixPanel.component->setVisible(mixView);
    playerPanel.component->setVisible(!mixView);
    mixToolBar->setVisible(mixView);
    playerToolBar->setVisible(!mixView);
    // Comes after the panels have switched, so a text chosen by isMixViewShown fits the new view.
    controlToolBar->updateViewButtonText();
    // Shuffling belongs to the player: in the mix view only the disabled twin shows.
    shuffleButton.setVisible(!mixView);
    disabledShuffleButton.setVisible(mixView);
    JuceUndoManager::getInstance()->setEnabled(mixView);
}

void VantrelleComponent::showMiniWindow(int index, bool show)
{
    // Goes through the control bar, whereas openMiniWindow acts on the window itself; the window's
    // openStateChanged signal then brings the toggle into line.
    controlToolBar->setMiniWindowShown(index, show);
}

bool VantrelleComponent::isMiniWindowOpen(int index) const
{
    // The list is null before createMiniWindows and again during destruction; a window then counts
    // as closed.
    auto* window = miniWindowList != nullptr ? miniWindowList->getWindow(index) : nullptr;
    return window != nullptr && window->isOpen();
}

void VantrelleComponent::openMiniWindow(int index, bool open)
{
    if (auto* window = miniWindowList != nullptr ? miniWindowList->getWindow(index) : nullptr)
        window->setOpen(open);
}

void VantrelleComponent::clearSearch()
{
    controlToolBar->clearSearch();
}

MainPaneComponents VantrelleComponent::paneComponents()
{
    // Gathered anew on each call, because a library may have no component at the moment; its
    // entries then keep their initial values.
    MainPaneComponents panes;
    panes.main = this;
    panes.mixPanel = mixPanel.component.get();
    panes.playerPanel = playerPanel.component.get();
    panes.playList = componentOf(mixList);
    panes.caseList = componentOf(caseList);
    if (auto* computer = VantrelleHolder::getComputerLibraryComponent())
    {
        panes.computerTrackLibrary = componentOf(computer->getTrackLibraryComponent());
        panes.computerMixLibrary = componentOf(computer->getMixLibraryComponent());
        panes.computerCaseLibrary = componentOf(computer->getCaseLibraryComponent());
    }
    if (auto* device = deviceLibraryHolder.face->getLibraryComponent())
    {
        panes.deviceTrackLibrary = componentOf(device->getTrackLibraryComponent());
        panes.deviceMixLibrary = componentOf(device->getMixLibraryComponent());
        panes.deviceCaseLibrary = componentOf(device->getCaseLibraryComponent());
    }
    return panes;
}

MainPane VantrelleComponent::getFocusedMainPane()
{
    return findFocusedPane(juce::Component::getCurrentlyFocusedComponent(), paneComponents());
}

IVantrelleComponent::Pane VantrelleComponent::getFocusedPane()
{
    return toClipboardPane(getFocusedMainPane());
}

namespace
{
DeleteTarget findDeleteTarget(ILibraryComponent* computerLibrary, IMixListComponent* mixList)
{
    // The tests run in a fixed order and the player panel is what remains, so it is also the
    // target when the focus lies in none of the three others.
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (holdsFocus(focused, componentOf(computerLibrary)))
        return DeleteTarget::computerLibrary;
    if (holdsFocus(focused, componentOf(mixList)))
        return DeleteTarget::playList;
    if (holdsFocus(focused, componentOf(VantrelleHolder::getMixSequencerComponent())))
        return DeleteTarget::mixPanel;
    return DeleteTarget::playerPanel;
}
} // namespace

void VantrelleComponent::deleteSelected()
{
    auto* computerLibrary = VantrelleHolder::getComputerLibraryComponent();
    switch (findDeleteTarget(computerLibrary, mixList))
    {
    case DeleteTarget::computerLibrary:
        return computerLibrary->deleteSelected();
    case DeleteTarget::playList:
        return mixList->deleteSelected();
    case DeleteTarget::mixPanel:
        return mixPanel.face->deleteSelected();
    case DeleteTarget::playerPanel:
        return playerPanel.face->deleteSelected();
    }
}

bool VantrelleComponent::canDeleteSelected()
{
    // Uses the same search as deleteSelected, so the answer concerns the part that a delete at
    // this moment would act on.
    auto* computerLibrary = VantrelleHolder::getComputerLibraryComponent();
    switch (findDeleteTarget(computerLibrary, mixList))
    {
    case DeleteTarget::computerLibrary:
        return computerLibrary->canDeleteSelected();
    case DeleteTarget::playList:
        return mixList->canDeleteSelected();
    case DeleteTarget::mixPanel:
        return mixPanel.face->canDeleteSelected();
    case DeleteTarget::playerPanel:
        return playerPanel.face->canDeleteSelected();
    }
    // Each target returns inside the switch; this only gives the function a result on every path.
    return false;
}

bool VantrelleComponent::canQuit()
{
    // An open mix can veto quitting, and then nothing is flushed. Without a computer library or
    // its mix view there is nothing to ask.
    auto* computerLibrary = VantrelleHolder::getComputerLibraryComponent();
    auto* mixes = computerLibrary != nullptr ? computerLibrary->getMixLibraryComponent() : nullptr;
    if (mixes != nullptr && !mixes->canCloseCurrentMix())
        return false;
    // The application's shutdown flushes the computer repository; the device's is flushed here,
    // once nothing objects to quitting.
    RepositoryHolder::flushDeviceRepository();
    return true;
}

void VantrelleComponent::languageChanged(const juce::String& newLanguage)
{
    // Commands carry translated texts, so they are removed and registered again. The removal must
    // come first, while commandTable still lists the ids that were registered.
    if (auto* commandManager = getApplicationCommandManager())
        for (const auto id : commandIdsOf(commandTable))
            commandManager->removeCommand(id);
    registerCommands();
    // startUp reads this key, so the next run begins in the same language.
    settings::getUserSettings().setValue(settings::keys::language, newLanguage);
    mixList->languageChanged();
    mixPanel.face->languageChanged();
    controlToolBar->refreshTexts();
    playerToolBar->refreshTexts();
    progressPanel->refreshTexts();
    miniWindowList->languageChanged();
    mixToolBar->refreshTexts();
    // The qualified name picks JUCE's method; this class's own menuItemsChanged would queue a
    // command refresh instead.
    juce::MenuBarModel::menuItemsChanged();
}

void VantrelleComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    menuItemsChanged();
}

void VantrelleComponent::menuItemsChanged()
{
    commandRefresh.triggerAsyncUpdate();
}

void VantrelleComponent::globalFocusChanged(juce::Component*)
{
    // Queued, because the notification arrives in the middle of a focus change; the command states
    // are read when it is over.
    commandRefresh.triggerAsyncUpdate();
}

void VantrelleComponent::refreshCommandStates()
{
    if (auto* commandManager = getApplicationCommandManager())
        commandManager->commandStatusChanged();
    // Must stay qualified: the unqualified call would queue this same refresh again, without end.
    juce::MenuBarModel::menuItemsChanged();
}

juce::ApplicationCommandTarget* VantrelleComponent::getNextCommandTarget()
{
    // A command this component does not list goes on to the nearest parent that is a command
    // target, if there is one.
    return findFirstTargetParentComponent();
}

void VantrelleComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.addArray(commandIdsOf(commandTable));
}

void VantrelleComponent::getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    // The table supplies the fixed part of a command and the rule adjusts it to the current state;
    // an id missing from the table gets no rule.
    if (fillCommandInfo(commandTable, commandId, info))
        applyCommandStateRule(info, *commandState);
}

bool VantrelleComponent::perform(const InvocationInfo& info)
{
    return commands->perform(info.commandID);
}

void VantrelleComponent::showShuffle(bool on)
{
    // Both twins change together, since a view switch swaps one for the other without touching
    // their images.
    shuffleOn = on;
    setButtonImage(shuffleButton, resourceImage(on ? "shuffle_on.png" : "shuffle_off.png"));
    setButtonImage(disabledShuffleButton, resourceImage(on ? "shuffle_disabled_on.png" : "shuffle_disabled_off.png"));
}

void VantrelleComponent::publishCurrentMix()
{
    ::publishCurrentMix(localPublicationRulesOff);
}

bool VantrelleComponent::mixPassesPublicationRules()
{
    // The leading colons select the free function; without them the lookup would stop at this
    // method of the same name.
    return ::mixPassesPublicationRules(localPublicationRulesOff);
}

juce::StringArray VantrelleComponent::getMenuBarNames()
{
    return menulayout::menuBarNames();
}

juce::PopupMenu VantrelleComponent::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commandManager = getApplicationCommandManager();
    // A reserved value marks separators; other items are command ids, whose text, tick and enabled
    // state come from the command manager. Without a manager the menu holds separators only.
    for (const int item : menulayout::menuItems(topLevelMenuIndex))
    {
        if (item == menulayout::separator)
            menu.addSeparator();
        else if (commandManager != nullptr)
            menu.addCommandItem(commandManager, item);
    }
    return menu;
}

void VantrelleComponent::menuItemSelected(int menuItemId, int topLevelMenuIndex)
{
    // Items of the six menus reach their commands through the command manager.
    if (topLevelMenuIndex == -1)
        invoke(InvocationInfo(menuItemId), false);
}

int VantrelleComponent::getMixListNumSelectedRows()
{
    return mixList->getNumSelectedRows();
}

void VantrelleComponent::addTracksToMixList(const juce::String& description)
{
    mixList->addTracks(description);
}

std::vector<juce::int64> VantrelleComponent::getComputerTrackLibrarySelectedTrackIds()
{
    auto* tracks = VantrelleHolder::getComputerTrackLibraryComponent();
    // Without a track view the selection is empty, so callers need no check of their own.
    return tracks != nullptr ? tracks->getSelectedTrackIds() : std::vector<juce::int64>{};
}

std::vector<juce::int64> VantrelleComponent::getCaseListSelectedTrackIds()
{
    return caseList->getSelectedTrackIds();
}

void VantrelleComponent::addTracksToCaseList(const juce::String& description)
{
    caseList->addTracks(description);
}

bool VantrelleComponent::hasDeviceLibraryTable()
{
    // The holder can be without a library component, and then there is no table to drop on.
    return deviceLibraryHolder.face->getLibraryComponent() != nullptr;
}

void VantrelleComponent::dropOnDeviceLibraryTable(const juce::String&, int, int)
{
    // The device library's table takes drops itself; its frame offers no other way in.
}

void VantrelleComponent::unhandledException(const std::exception* e, const juce::String& sourceFile, int line)
{
    reportUnhandledException(e, sourceFile, line);
}
