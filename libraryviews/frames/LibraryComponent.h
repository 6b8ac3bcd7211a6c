#pragma once

#include "foundation/holders/ILibraryComponent.h"
#include "libraryviews/info/InfoWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CaseLibraryComponent;
class MixLibraryComponent;
class MusicRepository;
class StatusBarComponent;
class TrackLibraryComponent;

// A library frame: one music database as three tabs (tracks, mixes, cases), one of them visible,
// beside its info window, with a status bar of four counts that shows while the frame is active.
// The subclass builds the tabs on its library (setTabs) and fills the status texts. Message thread.
class LibraryComponent : public juce::Component, public ILibraryComponent
{
public:
    static constexpr int infoWindowWidth = 170;

    LibraryComponent();
    ~LibraryComponent() override;

    // Each switches to its tab unless that one is visible already; the two track operations first
    // clear the search or list the unanalysed tracks.
    void showTracks();
    void showUnanalysedTracks();
    void showMixes();
    void showCases();

    void setMixComponent(IMixComponent* mixPanel) override;
    // The tab holding the keyboard focus deletes its selection; tracks, mixes, cases in that order.
    void deleteSelected() override;
    // Whether the tab holding the keyboard focus may delete its selection (never an empty one).
    bool canDeleteSelected() override;
    void deselectAll();
    void refreshAnalyzerQueue();
    // Brings the frame and its status bar to the front (active) or sends them back and hides the bar.
    virtual void setActive(bool active);
    // The column titles are language texts: the tables make their columns again.
    virtual void languageChanged();

    ITrackLibraryComponent* getTrackLibraryComponent() override;
    IMixLibraryComponent* getMixLibraryComponent() override;
    ICaseLibraryComponent* getCaseLibraryComponent() override;
    TrackLibraryComponent* getTrackTab() { return trackTab.get(); }
    MixLibraryComponent* getMixTab() { return mixTab.get(); }
    CaseLibraryComponent* getCaseTab() { return caseTab.get(); }
    InfoWindow* getInfoWindow() { return infoWindow.get(); }
    StatusBarComponent& getStatusBar() { return *statusBar; }

    void resized() override;

protected:
    // Adds the children in the frame's order: mix and case tabs hidden, the track tab visible, the
    // status bar hidden. The subclass then adds its info window (visible), made over the tabs.
    void setTabs(std::unique_ptr<TrackLibraryComponent> tracks, std::unique_ptr<MixLibraryComponent> mixes,
                 std::unique_ptr<CaseLibraryComponent> cases);
    void setInfoWindow(std::unique_ptr<InfoWindow> window);

private:
    std::array<juce::Component*, 3> tabs();
    // Makes tab the visible one; false when it was visible already.
    bool switchTo(juce::Component& tab);

    std::unique_ptr<MixLibraryComponent> mixTab;
    std::unique_ptr<CaseLibraryComponent> caseTab;
    std::unique_ptr<TrackLibraryComponent> trackTab;
    std::unique_ptr<StatusBarComponent> statusBar;
    std::unique_ptr<InfoWindow> infoWindow; // last: it goes before the tabs it listens to
};
