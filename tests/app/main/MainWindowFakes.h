/*
 * Supplies a main window with panels, library views and an output device that do no real work but
 * append a short text to one shared list when they are called. FakePanelFactory owns that list,
 * makes each fake when the window asks for it, hands over ownership and keeps a plain pointer
 * through which a test can steer the fake or read it. Because the fakes hold the list by
 * reference, the factory must outlive the window and everything it made. The order of the steps
 * thus shows the order in which the window builds, calls and deletes its parts.
 */
#pragma once

#include "app/main/MainPanelFactory.h"
#include "audioengine/playback/OutputDevice.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "tests/support/LibraryViewMocks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Stand-ins for the panels, views and sound card of the main window that write what is asked of
// them, in order, into one shared list (from the message thread only; the analyser queue also
// counts refreshes from other threads).
namespace main_window_fakes
{
using Steps = std::vector<std::string>;

// Steps from other threads are dropped, which is what lets the list do without a lock.
// existsAndIsCurrentThread() also answers false when there is no message manager, and does not
// create one.
inline void record(Steps& steps, const std::string& step)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        steps.push_back(step);
}

const juce::Colour fakePanelColour(0xff305070);

// A view mock that is also a component, so that it can take the keyboard focus.
template <typename Mock>
class FocusableMock : public juce::Component, public testing::NiceMock<Mock>
{
public:
    // A JUCE component does not want the keyboard focus unless told so, and commands are directed
    // by the focused pane.
    FocusableMock() { setWantsKeyboardFocus(true); }
};

// An analyser queue that analyses nothing: track ids are ignored, refreshes are counted, and
// listeners are really connected so that a test can fire `finished` itself.
class FakeAnalyzerQueue : public ITrackAnalyzerQueue
{
public:
    explicit FakeAnalyzerQueue(Steps& steps) : steps(steps) {}

    void prioritizeTracks(const std::vector<juce::int64>&) override {}
    void addTracks(const std::vector<juce::int64>&) override {}
    void refresh() override
    {
        // Counted before record(), which writes nothing off the message thread; the counter is
        // therefore the one to read when refreshes may come from a worker.
        ++refreshes;
        record(steps, "analyser queue refresh");
        if (onRefresh)
            onRefresh();
    }
    void setAnalyzeNotPrioritizedTracks(bool) override {}
    bool isAnalyzeNotPrioritizedTracks() override { return true; }
    lite::signals::Connection addListener(boost::function<void()> slot) override
    {
        // The step marks when the listener was added, for tests of the start order. The connection
        // goes back to the caller, who can use it to disconnect.
        record(steps, "analyser queue listener");
        return finished.connect(slot);
    }

    std::atomic<int> refreshes{0};
    std::function<void()> onRefresh; // runs on whichever thread refreshes
    lite::signals::Signal<void()> finished;

private:
    Steps& steps;
};

// A source of the player's tracks that writes what it is asked ("<name> next", "<name> shuffle 1").
class RecordingPlayerSource : public PlayerViewController
{
public:
    RecordingPlayerSource(Steps& steps, std::string name) : sourceSteps(steps), sourceName(std::move(name)) {}

    // 0, the initial value, stands for no current track, so a test has to set a positive id before
    // next and previous are passed on.
    bool containsCurrentTrack() override { return currentTrackId > 0; }
    bool playPrevious() override { return write("previous"); }
    bool playNext() override { return write("next"); }
    void controllerReplaced() override {}
    void setShuffle(bool on) override { write(on ? "shuffle 1" : "shuffle 0"); }
    juce::int64 getCurrentTrackId() override { return currentTrackId; }

    juce::int64 currentTrackId = 0;

private:
    // Answers true whatever was asked, so playPrevious() and playNext() report success without any
    // track being changed.
    bool write(const std::string& what)
    {
        record(sourceSteps, sourceName + " " + what);
        return true;
    }

    // Named apart from `steps` and `name` because FakeCaseList also inherits members with those
    // names from FakeContent, and a plain name found in both bases would be ambiguous.
    Steps& sourceSteps;
    std::string sourceName;
};

// The computer track view: a mock that is also a source of the player's tracks.
class FakeTrackLibrary : public FocusableMock<MockTrackLibraryComponent>, public RecordingPlayerSource
{
public:
    explicit FakeTrackLibrary(Steps& steps) : RecordingPlayerSource(steps, "track library") {}
};

// A library frame whose three views are focusable mocks.
class FakeLibrary : public juce::Component, public ILibraryComponent
{
public:
    // `steps` in the initialisers is the parameter: the member of that name is declared after the
    // views and is not yet bound when `tracks` is built.
    explicit FakeLibrary(Steps& steps) : tracks(steps), steps(steps)
    {
        for (juce::Component* view : {static_cast<juce::Component*>(&tracks), static_cast<juce::Component*>(&mixes),
                                      static_cast<juce::Component*>(&cases)})
            addAndMakeVisible(view);
        // Without these defaults the mocks would answer 0 and false. -1 stands for no selected and
        // no current mix, and true lets the current mix be closed; a test overrides them where it
        // needs a mix.
        ON_CALL(mixes, getSelectedMixId).WillByDefault(testing::Return(-1));
        ON_CALL(mixes, getCurrentMixId).WillByDefault(testing::Return(-1));
        ON_CALL(mixes, canCloseCurrentMix).WillByDefault(testing::Return(true));
    }

    void resized() override
    {
        // Three equal strips, one above the other. The division drops the remainder, so a height
        // of 100 gives strips of 33 and leaves one pixel free at the bottom.
        const int third = getHeight() / 3;
        tracks.setBounds(0, 0, getWidth(), third);
        mixes.setBounds(0, third, getWidth(), third);
        cases.setBounds(0, 2 * third, getWidth(), third);
    }

    void setMixComponent(IMixComponent*) override { record(steps, "library gets mix panel"); }
    void deleteSelected() override { record(steps, "delete in library"); }
    bool canDeleteSelected() override { return true; }
    ITrackLibraryComponent* getTrackLibraryComponent() override { return &tracks; }
    IMixLibraryComponent* getMixLibraryComponent() override { return &mixes; }
    ICaseLibraryComponent* getCaseLibraryComponent() override { return &cases; }

    FakeTrackLibrary tracks;
    FocusableMock<MockMixLibraryComponent> mixes;
    FocusableMock<MockCaseLibraryComponent> cases;

private:
    Steps& steps;
};

// A mini-window content that writes its language refreshes and its deletion.
class FakeContent : public MiniWindowContent
{
public:
    FakeContent(Steps& steps, std::string name, bool open) : steps(steps), name(std::move(name)), open(open)
    {
        setWantsKeyboardFocus(true);
    }
    // Runs after the derived fake and its library are gone, so `onDeleted` must not reach into
    // them. The step is written first, which puts it ahead of anything the callback records.
    ~FakeContent() override
    {
        record(steps, name + " deleted");
        if (onDeleted)
            onDeleted();
    }

    void languageChanged() override { record(steps, name + " language"); }
    void contentFocused() override {}
    bool isInitiallyOpen() override { return open; }
    void paint(juce::Graphics& g) override { g.fillAll(fakePanelColour); }

    std::function<void()> onDeleted;

protected:
    Steps& steps;
    std::string name;

private:
    bool open;
};

// The computer's library in a mini window. Its own steps carry the name "editor", while the track
// view inside writes as "track library".
class FakeComputerLibraryHolder : public FakeContent, public IComputerLibraryHolderComponent
{
public:
    FakeComputerLibraryHolder(Steps& steps, bool open, FakeAnalyzerQueue& queue)
        : FakeContent(steps, "editor", open), library(steps)
    {
        addAndMakeVisible(library);
        // The queue is only lent: it belongs to the factory and has to outlive this holder.
        ON_CALL(library.tracks, getTrackAnalyzerQueue).WillByDefault(testing::Return(&queue));
        // `steps` refers to the caller's list and not to something local to the constructor, so
        // the action stays valid afterwards. Only the number of paths is kept: three paths give
        // "import 3 files".
        ON_CALL(library.tracks, importFilesAndWait).WillByDefault([&steps](const juce::StringArray& paths, bool) {
            record(steps, "import " + std::to_string(paths.size()) + " files");
        });
    }
    void resized() override { library.setBounds(getLocalBounds()); }

    ILibraryComponent* getLibraryComponent() override { return &library; }
    IComputerTrackLibraryComponent* getTrackLibraryComponent() override { return &library.tracks; }

    FakeLibrary library;
};

class FakeDeviceLibraryHolder : public FakeContent, public IDeviceLibraryHolderComponent
{
public:
    FakeDeviceLibraryHolder(Steps& steps, bool open) : FakeContent(steps, "device", open), library(steps)
    {
        // Added hidden, unlike the computer's library, so a test that wants to focus a device view
        // must make the library visible first.
        addChildComponent(library);
    }
    void resized() override { library.setBounds(getLocalBounds()); }

    void checkDevice() override { record(steps, "check device"); }
    void setDeviceConnected(bool) override {}
    void setListeningForVolumeChanges(bool) override {}
    // Null while no device is connected, so callers have to be ready for a missing library.
    // setDeviceConnected() does not change this; tests set `connected` directly.
    ILibraryComponent* getLibraryComponent() override { return connected ? &library : nullptr; }

    FakeLibrary library;
    bool connected = false;
};

class FakeMixList : public FakeContent, public IMixListComponent
{
public:
    FakeMixList(Steps& steps, bool open) : FakeContent(steps, "mix list", open) {}

    int getNumSelectedRows() override { return selectedRows; }
    void selectAll() override { record(steps, "mix list select all"); }
    void deselectAll() override { record(steps, "mix list select none"); }
    void deleteSelected() override { record(steps, "delete in mix list"); }
    bool canDeleteSelected() override { return true; }
    void addTracks(const juce::String&) override { record(steps, "mix list paste"); }
    void revealSelectedTrackFile() override { record(steps, "mix list reveal"); }
    void editSelectedTracksInfo() override { record(steps, "mix list info"); }
    // Passes on to the content's version, so that the step reads "mix list language".
    void languageChanged() override { FakeContent::languageChanged(); }
    void dropFileOnContent(const juce::File&) override {}
    void updatePublishButton(bool) override {}

    int selectedRows = 0;
};

// Both a mini-window content and a source of the player's tracks. The two bases get the same name,
// so its shuffle steps and its window steps begin alike with "case list".
class FakeCaseList : public FakeContent, public ICaseListComponent, public RecordingPlayerSource
{
public:
    FakeCaseList(Steps& steps, bool open) : FakeContent(steps, "case list", open), RecordingPlayerSource(steps, "case list")
    {
    }

    std::vector<juce::int64> getSelectedTrackIds() override { return selection; }
    void addTracks(const juce::String& description) override
    {
        // The whole description becomes part of the step, so a test that does not care about its
        // text compares only the beginning.
        record(steps, "case list add " + description.toStdString());
    }
    void selectAll() override { record(steps, "case list select all"); }
    void deselectAll() override { record(steps, "case list select none"); }
    void languageChanged() override { FakeContent::languageChanged(); }
    void editSelectedTracksInfo() override { record(steps, "case list info"); }
    void revealSelectedTrackFile() override { record(steps, "case list reveal"); }

    std::vector<juce::int64> selection;
};

// Base of the two large panels, which are plain components and not mini-window contents, so they
// have no open flag.
class FakePanel : public juce::Component
{
public:
    FakePanel(Steps& steps, std::string name) : steps(steps), name(std::move(name)) { setWantsKeyboardFocus(true); }
    ~FakePanel() override
    {
        // The step is written before the callback runs, and the derived panel no longer exists at
        // this point.
        record(steps, name + " deleted");
        if (onDeleted)
            onDeleted();
    }
    void paint(juce::Graphics& g) override { g.fillAll(fakePanelColour); }

    std::function<void()> onDeleted;

protected:
    Steps& steps;
    std::string name;
};

class FakeMixPanel : public FakePanel, public IMixComponent
{
public:
    explicit FakeMixPanel(Steps& steps) : FakePanel(steps, "mix panel") {}

    void deleteSelected() override { record(steps, "delete in mix panel"); }
    bool canDeleteSelected() override { return true; }
    bool isSleeveShown() override { return sleeveShown; }
    void setSleeveShown(bool shown) override
    {
        // Kept so that isSleeveShown() gives the new state back; a command that toggles the sleeve
        // depends on it.
        sleeveShown = shown;
        record(steps, shown ? "mix panel shows sleeve" : "mix panel hides sleeve");
    }

    bool sleeveShown = false;
    void languageChanged() override { record(steps, "mix panel language"); }
};

class FakePlayerPanel : public FakePanel, public IPlayerComponent
{
public:
    explicit FakePlayerPanel(Steps& steps) : FakePanel(steps, "player panel") {}

    void deleteSelected() override { record(steps, "delete in player panel"); }
    // Unlike the mix panel, the player panel reports that nothing in it can be deleted.
    bool canDeleteSelected() override { return false; }
};

// A sound card that answers at once and never calls back; opening it is a step.
class FakeOutputDevice : public vexolin::audioengine::OutputDevice
{
public:
    FakeOutputDevice(Steps& steps, std::function<void()> onOpen) : steps(steps), onOpen(std::move(onOpen)) {}

    int openStream(double, int, juce::AudioIODeviceCallback&) override
    {
        // The step comes before `onOpen`, so whatever the callback records stands after "audio
        // start". The audio callback passed in is not kept, hence no sound block is ever
        // requested.
        record(steps, "audio start");
        if (onOpen)
            onOpen();
        return 0;
    }
    int startStream() override { return 0; }
    bool isStreamActive() override { return false; }
    void stopStream() override {}
    void closeStream() override {}
    void terminate() override {}
    juce::String getErrorText(int) override { return {}; }

private:
    Steps& steps;
    std::function<void()> onOpen;
};

// The factory, remembering what it made. Windows open as openWindows says (mix list, case list,
// editor, device).
class FakePanelFactory : public MainPanelFactory
{
public:
    // `steps` is declared before `queue` and so is built first and destroyed last, which the queue
    // needs because it refers to it. By default the mix list and the editor are open, the case
    // list and the device closed.
    explicit FakePanelFactory(std::array<bool, 4> openWindows = {true, false, true, false})
        : openWindows(openWindows), queue(steps)
    {
    }

    std::unique_ptr<vexolin::audioengine::OutputDevice> createOutputDevice() override
    {
        // The callback is copied into the device here, so `onAudioStart` must be set before the
        // window asks for its output device.
        return std::make_unique<FakeOutputDevice>(steps, onAudioStart);
    }
    MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> createComputerLibraryHolder() override
    {
        // Written before the fake is made, as in the other create methods, so the order of these
        // steps is the order in which the window asks for its panels.
        record(steps, "computer library holder");
        return make<IComputerLibraryHolderComponent, MiniWindowContent>(computerHolder, steps, openWindows[2], queue);
    }
    MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> createDeviceLibraryHolder() override
    {
        record(steps, "device library holder");
        return make<IDeviceLibraryHolderComponent, MiniWindowContent>(deviceHolder, steps, openWindows[3]);
    }
    MainPanel<IMixComponent> createMixPanel(ILibraryComponent*) override
    {
        record(steps, "mix panel");
        return make<IMixComponent, juce::Component>(mixPanel, steps);
    }
    MainPanel<IPlayerComponent> createPlayerPanel(ILibraryComponent*) override
    {
        record(steps, "player panel");
        return make<IPlayerComponent, juce::Component>(playerPanel, steps);
    }
    MainPanel<IMixListComponent, MiniWindowContent> createMixList(ILibraryComponent*) override
    {
        record(steps, "mix list");
        return make<IMixListComponent, MiniWindowContent>(mixList, steps, openWindows[0]);
    }
    MainPanel<ICaseListComponent, MiniWindowContent> createCaseList(ILibraryComponent*) override
    {
        record(steps, "case list");
        return make<ICaseListComponent, MiniWindowContent>(caseList, steps, openWindows[1]);
    }

    Steps steps;
    std::array<bool, 4> openWindows;
    FakeAnalyzerQueue queue;
    std::function<void()> onAudioStart;
    // Null until the matching create method has run. They do not own the fakes, and they dangle
    // once the window has deleted its panels.
    FakeComputerLibraryHolder* computerHolder = nullptr;
    FakeDeviceLibraryHolder* deviceHolder = nullptr;
    FakeMixPanel* mixPanel = nullptr;
    FakePlayerPanel* playerPanel = nullptr;
    FakeMixList* mixList = nullptr;
    FakeCaseList* caseList = nullptr;

private:
    // A caller names the interface and the component type; the fake's own type is deduced from the
    // pointer that is to remember it. The remaining arguments go to the fake's constructor.
    template <typename Face, typename Shown, typename Fake, typename... Args>
    static MainPanel<Face, Shown> make(Fake*& made, Args&&... args)
    {
        auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
        made = fake.get();
        // The first part carries ownership, the second is the same object seen through its
        // interface. `made` is used for it because `fake` has already been moved from when the
        // second part is evaluated.
        return {std::move(fake), made};
    }
};
} // namespace main_window_fakes
