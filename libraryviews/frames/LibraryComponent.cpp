/*
 * Shows one of three library tabs at a time beside a fixed-width info window and hands commands on
 * to them. setTabs has to run first, because the switching, focus and layout methods dereference
 * the tabs and the status bar without a check. The info window comes later through setInfoWindow
 * and is tested for null where it is used. Switching goes by a tab's visibility, whereas deleting
 * goes by the keyboard focus.
 */
#include "libraryviews/frames/LibraryComponent.h"

#include "app/status/StatusBarComponent.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/cases/CaseTableComponent.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/mixes/MixTableComponent.h"
#include "libraryviews/panels/MixComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackTableComponent.h"

LibraryComponent::LibraryComponent() = default;

LibraryComponent::~LibraryComponent() = default;

void LibraryComponent::setTabs(std::unique_ptr<TrackLibraryComponent> tracks,
                               std::unique_ptr<MixLibraryComponent> mixes, std::unique_ptr<CaseLibraryComponent> cases)
{
    // Each pointer is stored before its tab becomes a child, so the members own the tabs. The
    // order of adding is the first z-order from back to front: mixes, cases, tracks, status bar.
    mixTab = std::move(mixes);
    addChildComponent(*mixTab);
    caseTab = std::move(cases);
    addChildComponent(*caseTab);
    trackTab = std::move(tracks);
    addAndMakeVisible(*trackTab);
    statusBar = std::make_unique<StatusBarComponent>();
    addChildComponent(*statusBar);
}

void LibraryComponent::setInfoWindow(std::unique_ptr<InfoWindow> window)
{
    infoWindow = std::move(window);
    addAndMakeVisible(*infoWindow);
    // The frame may have its size already, so the layout runs again to give the new window its
    // bounds. This needs the tabs and status bar from setTabs.
    resized();
}

std::array<juce::Component*, 3> LibraryComponent::tabs()
{
    return {trackTab.get(), mixTab.get(), caseTab.get()};
}

bool LibraryComponent::switchTo(juce::Component& tab)
{
    if (tab.isVisible())
        return false;
    for (juce::Component* each : tabs())
        each->setVisible(each == &tab);
    return true;
}

void LibraryComponent::showTracks()
{
    // Runs even when the track tab is showing already, so choosing tracks again still drops the
    // search.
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

void LibraryComponent::setMixComponent(IMixComponent* mixPanel)
{
    // A null pointer, or an implementation that is not a MixComponent, reaches the mix tab as
    // null.
    mixTab->setMixComponent(dynamic_cast<MixComponent*>(mixPanel));
}

void LibraryComponent::deleteSelected()
{
    // The argument true also counts focus in a child, such as a tab's table. With the focus
    // outside the three tabs, for example in the info window, nothing is deleted.
    if (trackTab->hasKeyboardFocus(true))
        trackTab->getTrackTable()->deleteSelectedTracks();
    else if (mixTab->hasKeyboardFocus(true))
        mixTab->getMixTable()->deleteSelected();
    else if (caseTab->hasKeyboardFocus(true))
        caseTab->getCaseTable().deleteSelectedCases();
}

bool LibraryComponent::canDeleteSelected()
{
    // The same order as in deleteSelected, so the answer concerns the tab that would do the
    // deleting.
    const std::initializer_list<BaseLibraryComponent*> inOrder{trackTab.get(), mixTab.get(), caseTab.get()};
    for (BaseLibraryComponent* tab : inOrder)
        if (tab->hasKeyboardFocus(true))
            return tab->canDelete();
    return false;
}

void LibraryComponent::deselectAll()
{
    trackTab->deselectAll();
    mixTab->deselectAll();
    caseTab->deselectAll();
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
    // The info window is added after the status bar and overlaps its position, so the bar is
    // raised among the frame's children. The argument false leaves the keyboard focus where it is.
    statusBar->toFront(false);
    statusBar->setVisible(active);
}

void LibraryComponent::languageChanged()
{
    trackTab->rebuildColumns();
    mixTab->getMixTable()->rebuildColumns();
    caseTab->getCaseTable().rebuildColumns();
    if (infoWindow != nullptr)
        infoWindow->languageChanged();
}

ITrackLibraryComponent* LibraryComponent::getTrackLibraryComponent()
{
    return trackTab.get();
}

IMixLibraryComponent* LibraryComponent::getMixLibraryComponent()
{
    return mixTab.get();
}

ICaseLibraryComponent* LibraryComponent::getCaseLibraryComponent()
{
    return caseTab.get();
}

void LibraryComponent::resized()
{
    // A frame 1000 wide gives the tabs x 170 and width 830. Hidden tabs get the same bounds, so a
    // switch needs no new layout.
    const auto tabArea = juce::Rectangle<int>(infoWindowWidth, 0, getWidth() - infoWindowWidth, getHeight());
    for (juce::Component* tab : tabs())
        tab->setBounds(tabArea);
    if (infoWindow != nullptr)
        infoWindow->setBounds(0, 0, infoWindowWidth, getHeight());
    statusBar->setTopLeftPosition(17, 0);
}
