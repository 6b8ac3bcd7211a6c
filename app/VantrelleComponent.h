#pragma once

#include "app/commands/CommandTable.h"
#include "app/main/FocusedPane.h"
#include "app/main/MainPanelFactory.h"
#include "app/toolbars/ControlToolBarHost.h"
#include "audioengine/playback/AudioManager.h"
#include "exchange/mixexport/MixExportManager.h"
#include "foundation/async/AsyncUpdaterHandler.h"
#include "foundation/async/ThreadJobSignals.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/signals/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ControlToolBarComponent;
class ICaseListComponent;
class IComputerLibraryHolderComponent;
class IDeviceLibraryHolderComponent;
class IMixComponent;
class IMixListComponent;
class IPlayerComponent;
class MainCommandState;
class MainCommands;
class MiniWindowList;
class MixToolBarComponent;
class NewThreadCallBack;
class PlayerToolBarComponent;
class ProgressPoolComponent;
class iTunesImportManager;

// The content of the main window: it builds every panel (through the factory) in a fixed order, lays
// out the menu bar, the tool bars, the mix or player panel, the mini-window stack and the
// progress strip, switches between the mix and the player view, knows the focused pane, re-checks
// missing tracks in the background, imports the sample mix on the first run, follows language
// changes and stores its settings when it goes. It is the command target and the menu bar's model of
// the main window. Message thread.
//
// JUCE's menu bar model keeps its own asynchronous update private, hence the refresh member.
class VantrelleComponent : public juce::Component,
                           public juce::ApplicationCommandTarget,
                           public juce::MenuBarModel,
                           public juce::DragAndDropContainer,
                           public juce::ChangeListener,
                           public IVantrelleComponent,
                           private ControlToolBarHost,
                           private juce::FocusChangeListener
{
public:
    explicit VantrelleComponent(MainPanelFactory& factory);
    ~VantrelleComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    bool isMixViewShown() const override;
    void showMixView() override;
    void showPlayerView() override;
    // Opens or closes mini window 0 mix list, 1 case list, 2 editor, 3 device, and sets its toggle.
    void showMiniWindow(int index, bool show);
    // Empties the search field and the library's search.
    void clearSearch();

    MainPane getFocusedMainPane();
    void deleteSelected();
    bool canDeleteSelected();
    // Whether the open mix may be closed (the user may save it); the device library is written back first.
    bool canQuit();
    bool isShuffleOn() const { return shuffleOn; }
    // Sets the shuffle flag and shows it on the shuffle button and its disabled twin.
    void showShuffle(bool on);
    // Publishes the open mix after its checks; whether it passes the rules checked on this computer.
    void publishCurrentMix();
    bool mixPassesPublicationRules();

    IMixComponent* getMixPanel() const { return mixPanel.face; }
    IPlayerComponent* getPlayerPanel() const { return playerPanel.face; }
    ICaseListComponent* getCaseListComponent() const { return caseList; }
    void languageChanged(const juce::String& newLanguage);
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // Command target and menu bar model.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemId, int topLevelMenuIndex) override;

    // IVantrelleComponent.
    Pane getFocusedPane() override;
    // Refreshes the menus and the command states soon (after a selection or document change).
    void menuItemsChanged() override;
    int getMixListNumSelectedRows() override;
    void addTracksToMixList(const juce::String& description) override;
    std::vector<juce::int64> getComputerTrackLibrarySelectedTrackIds() override;
    std::vector<juce::int64> getCaseListSelectedTrackIds() override;
    void addTracksToCaseList(const juce::String& description) override;
    bool hasDeviceLibraryTable() override;
    void dropOnDeviceLibraryTable(const juce::String& description, int x, int y) override;
    IMixListComponent* getMixListComponent() override { return mixList; }
    void unhandledException(const std::exception* e, const juce::String& sourceFile, int line) override;

private:
    void globalFocusChanged(juce::Component* focusedComponent) override;
    // ControlToolBarHost.
    bool isMiniWindowOpen(int index) const override;
    void openMiniWindow(int index, bool open) override;
    juce::Component& mainComponent() override { return *this; }

    void createLibraryHolders(MainPanelFactory& factory);
    void createPanels(MainPanelFactory& factory);
    void connectAnalyserListeners();
    void createMiniWindows();
    void createToolBars();
    void addToolBars();
    void createShuffleButtons();
    void startMissingTrackRecheck();
    void registerCommands();
    void setViewShown(bool mixView);
    void refreshCommandStates();
    MainPaneComponents paneComponents();
    void refreshTrackAnalyzerQueue();
    void endBackgroundWork();
    void deleteChildComponents();
    void storeSettings();

    vexolin::audioengine::AudioManager audioManager;
    std::vector<CommandDescriptor> commandTable;
    MixExportManager mixExporter;
    std::unique_ptr<MainCommandState> commandState;
    std::unique_ptr<MainCommands> commands;
    juce::ImageButton resizeCornerButton;
    juce::MenuBarComponent menuBar;
    std::unique_ptr<iTunesImportManager> iTunesImport;
    std::unique_ptr<ProgressPoolComponent> progressPanel;
    MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> computerLibraryHolder;
    MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> deviceLibraryHolder;
    MainPanel<IMixComponent> mixPanel;
    MainPanel<IPlayerComponent> playerPanel;
    MainPanel<IMixListComponent, MiniWindowContent> mixListPanel;
    MainPanel<ICaseListComponent, MiniWindowContent> caseListPanel;
    std::unique_ptr<MixToolBarComponent> mixToolBar;
    std::unique_ptr<PlayerToolBarComponent> playerToolBar;
    std::unique_ptr<ControlToolBarComponent> controlToolBar;
    // The contents below live in the mini windows once these are built.
    MiniWindowContent* computerLibraryContent = nullptr;
    MiniWindowContent* deviceLibraryContent = nullptr;
    IMixListComponent* mixList = nullptr;
    ICaseListComponent* caseList = nullptr;
    std::unique_ptr<MiniWindowList> miniWindowList;
    juce::ImageButton shuffleButton, disabledShuffleButton;
    lite::signals::ScopedConnection analyserListeners[3]; // mix lanes, player lanes, case library
    lite::signals::ScopedConnection languageConnection;
    // The menus and command states are refreshed once for any number of changes in a row.
    AsyncUpdaterHandler commandRefresh;
    ThreadJobSignals startUpJob;
    std::unique_ptr<NewThreadCallBack> startUpThread;
    bool localPublicationRulesOff = false;
    bool shuffleOn = false;
};
