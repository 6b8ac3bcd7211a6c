// The View and Window menus' commands.
#include "app/main/MainCommands.h"

#include "app/VantrelleComponent.h"
#include "app/commands/CommandIds.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"

namespace
{
using namespace commandids;

// Does nothing without a sequencer or a channel layout. The state flipped is the one the layout
// reports; no copy is kept here.
void togglePreviewMarkers()
{
    auto* mix = VantrelleHolder::getMixSequencerComponent();
    if (auto* layout = mix != nullptr ? mix->getChannelLayout() : nullptr)
        layout->setPreviewMarkersShown(!layout->arePreviewMarkersShown());
}
} // namespace

// Answers whether the id belongs to this group, not whether anything happened: a known command
// returns true even when its panel or window is absent.
bool MainCommands::performWindowCommand(int commandId)
{
    switch (commandId)
    {
    case changeView:
        if (main.isMixViewShown())
            main.showPlayerView();
        else
            main.showMixView();
        // Comes after the switch, so that the menus are refreshed with the new view in place.
        main.menuItemsChanged();
        return true;
    case showMixSleeve:
        if (auto* mixPanel = main.getMixPanel())
            mixPanel->setSleeveShown(!mixPanel->isSleeveShown());
        return true;
    case showPreviewMarkers:
        togglePreviewMarkers();
        return true;
    case windowMinimize:
        minimiseActiveWindow();
        return true;
    default:
        return false;
    }
}

void MainCommands::minimiseActiveWindow()
{
    auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();
    // The cast gives null when no window is active and for a top-level window of another kind,
    // such as a JUCE AlertWindow; neither is minimised.
    if (auto* window = dynamic_cast<juce::DocumentWindow*>(active))
        window->setMinimised(true);
}
