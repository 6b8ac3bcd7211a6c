#include "libraryviews/panels/ViewPanelFactory.h"

#include "audioengine/playback/AudioManager.h"
#include "libraryviews/panels/MixComponent.h"
#include "libraryviews/panels/PlayerComponent.h"
#include "mixeditor/sequencer/PlayerSequencerComponent.h"

MainPanel<IMixComponent> ViewPanelFactory::createMixPanel(ILibraryComponent* computerLibrary)
{
    auto panel = std::make_unique<MixComponent>(computerLibrary, vexolin::audioengine::AudioManager::getInstance());
    IMixComponent* face = panel.get();
    return {std::move(panel), face};
}

MainPanel<IPlayerComponent> ViewPanelFactory::createPlayerPanel(ILibraryComponent*)
{
    auto panel = std::make_unique<PlayerComponent>(
        std::make_unique<PlayerSequencerComponent>(vexolin::audioengine::AudioManager::getInstance()));
    IPlayerComponent* face = panel.get();
    return {std::move(panel), face};
}
