#pragma once

#include "app/main/MainPanelFactory.h"

// Empty stand-ins for the library and mix views, so that the main window shows its frame, menus and
// mini windows while the views are not part of the program. Each mini-window content opens as its
// stored setting says.
class PlaceholderPanelFactory : public MainPanelFactory
{
public:
    MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> createComputerLibraryHolder() override;
    MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> createDeviceLibraryHolder() override;
    MainPanel<IMixComponent> createMixPanel(ILibraryComponent* computerLibrary) override;
    MainPanel<IPlayerComponent> createPlayerPanel(ILibraryComponent* computerLibrary) override;
    MainPanel<IMixListComponent, MiniWindowContent> createMixList(ILibraryComponent* computerLibrary) override;
    MainPanel<ICaseListComponent, MiniWindowContent> createCaseList(ILibraryComponent* computerLibrary) override;
};
