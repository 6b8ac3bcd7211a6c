#include "libraryviews/panels/ViewPanelFactory.h"

#include "audioengine/playback/AudioManager.h"
#include "libraryviews/panels/MixComponent.h"

MainPanel<IMixComponent> ViewPanelFactory::createMixPanel(ILibraryComponent* computerLibrary)
{
    auto panel = std::make_unique<MixComponent>(computerLibrary, vexolin::audioengine::AudioManager::getInstance());
    IMixComponent* face = panel.get();
    return {std::move(panel), face};
}
