/*
 * Builds the panels and returns each with an interface pointer to the same object. The mix panel
 * must be created before the mix list, which finds the mix sequencer through the holder. When
 * something a list depends on is absent, the base class supplies a placeholder instead.
 */
#include "libraryviews/panels/ViewPanelFactory.h"

#include "app/VantrelleComponent.h"
#include "audioengine/playback/AudioManager.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/cases/CaseLibraryComponent.h"
#include "libraryviews/cases/CaseListComponent.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/mixlist/MixListComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/panels/MixComponent.h"
#include "libraryviews/panels/PlayerComponent.h"
#include "libraryviews/tracks/SequencerTrackPlayer.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/sequencer/PlayerSequencerComponent.h"

namespace
{
// The main window is built around its panels, so it is looked up when a track starts.
void showPlayerView()
{
    // Nothing happens when there is no main window or it is of another type.
    if (auto* main = dynamic_cast<VantrelleComponent*>(VantrelleHolder::getVantrelleComponent()))
        main->showPlayerView();
}

void showMixView()
{
    if (auto* main = dynamic_cast<VantrelleComponent*>(VantrelleHolder::getVantrelleComponent()))
        main->showMixView();
}
} // namespace

MainPanel<IMixComponent> ViewPanelFactory::createMixPanel(ILibraryComponent* computerLibrary)
{
    auto panel = std::make_unique<MixComponent>(computerLibrary, vexolin::audioengine::AudioManager::getInstance());
    // Taken before the move, after which panel is null. The object itself stays where it is, so
    // the pointer remains good.
    IMixComponent* face = panel.get();
    return {std::move(panel), face};
}

MainPanel<IPlayerComponent> ViewPanelFactory::createPlayerPanel(ILibraryComponent*)
{
    auto sequencer = std::make_unique<PlayerSequencerComponent>(vexolin::audioengine::AudioManager::getInstance());
    // The track player refers to the sequencer, so it is made while this function still holds it.
    // Moving the unique_ptr afterwards does not move the sequencer, and the reference stays valid.
    auto trackPlayer = std::make_unique<SequencerTrackPlayer>(*sequencer, showPlayerView);
    auto panel = std::make_unique<PlayerComponent>(std::move(sequencer), std::move(trackPlayer));
    IPlayerComponent* face = panel.get();
    return {std::move(panel), face};
}

MainPanel<IMixListComponent, MiniWindowContent> ViewPanelFactory::createMixList(ILibraryComponent* computerLibrary)
{
    // A dynamic_cast of null gives null, so the one test below covers both an absent library and
    // one of another type.
    auto* frame = dynamic_cast<LibraryComponent*>(computerLibrary);
    // The mix panel, made before the mix list, has registered its sequencer.
    auto* sequencer = dynamic_cast<MixSequencerComponent*>(VantrelleHolder::getMixSequencerComponent());
    if (frame == nullptr || sequencer == nullptr)
        return PlaceholderPanelFactory::createMixList(computerLibrary);
    auto panel = std::make_unique<MixListComponent>(*frame, *sequencer, showMixView);
    IMixListComponent* face = panel.get();
    return {std::move(panel), face};
}

MainPanel<ICaseListComponent, MiniWindowContent> ViewPanelFactory::createCaseList(ILibraryComponent* computerLibrary)
{
    // Here a method is called on the library, so null has to be ruled out before the cast.
    auto* cases = computerLibrary != nullptr
                      ? dynamic_cast<CaseLibraryComponent*>(computerLibrary->getCaseLibraryComponent())
                      : nullptr;
    auto* tracks = computerLibrary != nullptr
                       ? dynamic_cast<TrackLibraryComponent*>(computerLibrary->getTrackLibraryComponent())
                       : nullptr;
    // The case list takes both tabs by reference, so one alone is not enough.
    if (cases == nullptr || tracks == nullptr)
        return PlaceholderPanelFactory::createCaseList(computerLibrary);
    auto panel = std::make_unique<CaseListComponent>(*cases, *tracks);
    ICaseListComponent* face = panel.get();
    return {std::move(panel), face};
}
