#pragma once

#include "app/main/PlaceholderPanels.h"

// The main window's panels as the program makes them: the mix and player panels, the mix list and
// the case list from the views, the other panels and holders as placeholders while the program has no view for
// them. Message thread.
class ViewPanelFactory : public PlaceholderPanelFactory
{
public:
    MainPanel<IMixComponent> createMixPanel(ILibraryComponent* computerLibrary) override;
    MainPanel<IPlayerComponent> createPlayerPanel(ILibraryComponent* computerLibrary) override;
    // The play list of the open mix; a placeholder while the program has no computer frame or mix panel.
    MainPanel<IMixListComponent, MiniWindowContent> createMixList(ILibraryComponent* computerLibrary) override;
    // The case list of the computer frame's case and track tabs; a placeholder while the frame has none.
    MainPanel<ICaseListComponent, MiniWindowContent> createCaseList(ILibraryComponent* computerLibrary) override;
};
