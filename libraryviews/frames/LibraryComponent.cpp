#include "libraryviews/frames/LibraryComponent.h"

#include "app/status/StatusBarComponent.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "libraryviews/frames/FramePaneStandIn.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackTableComponent.h"

LibraryComponent::LibraryComponent() = default;

LibraryComponent::~LibraryComponent() = default;

void LibraryComponent::setTabs(std::unique_ptr<TrackLibraryComponent> tracks)
{
    mixTab = std::make_unique<FramePaneStandIn>();
    addChildComponent(*mixTab);
    caseTab = std::make_unique<FramePaneStandIn>();
    addChildComponent(*caseTab);
    trackTab = std::move(tracks);
    addAndMakeVisible(*trackTab);
    statusBar = std::make_unique<StatusBarComponent>();
    addChildComponent(*statusBar);
    infoWindow = std::make_unique<FramePaneStandIn>();
    addAndMakeVisible(*infoWindow);
}

bool LibraryComponent::switchTo(juce::Component& tab)
{
    if (tab.isVisible())
        return false;
    for (juce::Component* each : {static_cast<juce::Component*>(trackTab.get()), mixTab.get(), caseTab.get()})
        each->setVisible(each == &tab);
    return true;
}

void LibraryComponent::showTracks()
{
    trackTab->clearSearch();
    switchTo(*trackTab);
}

void LibraryComponent::showUnanalysedTracks()
{
    trackTab->showUnanalysedTracks();
    switchTo(*trackTab);
}

void LibraryComponent::showMixes()
{
    switchTo(*mixTab);
}

void LibraryComponent::showCases()
{
    switchTo(*caseTab);
}

void LibraryComponent::setMixComponent(IMixComponent*)
{
    // The mix tab takes the mix panel once it is the mix library view; the stand-in needs none.
}

void LibraryComponent::deleteSelected()
{
    if (trackTab->hasKeyboardFocus(true))
        trackTab->getTrackTable()->deleteSelectedTracks();
}

bool LibraryComponent::canDeleteSelected()
{
    return trackTab->hasKeyboardFocus(true) && trackTab->canDelete();
}

void LibraryComponent::deselectAll()
{
    trackTab->deselectAll();
}

void LibraryComponent::refreshAnalyzerQueue()
{
    if (auto* queue = trackTab->getTrackAnalyzerQueue())
        queue->refresh();
}

void LibraryComponent::setActive(bool active)
{
    if (active)
        toFront(false);
    else
        toBack();
    statusBar->toFront(false);
    statusBar->setVisible(active);
}

void LibraryComponent::languageChanged()
{
    trackTab->rebuildColumns();
}

ITrackLibraryComponent* LibraryComponent::getTrackLibraryComponent()
{
    return trackTab.get();
}

void LibraryComponent::resized()
{
    const auto tabArea = juce::Rectangle<int>(infoWindowWidth, 0, getWidth() - infoWindowWidth, getHeight());
    for (juce::Component* tab : {static_cast<juce::Component*>(mixTab.get()), caseTab.get(),
                                 static_cast<juce::Component*>(trackTab.get())})
        tab->setBounds(tabArea);
    infoWindow->setBounds(0, 0, infoWindowWidth, getHeight());
    statusBar->setTopLeftPosition(17, 0);
}
