#pragma once

#include "libraryviews/panels/ViewPanelFactory.h"

// The program's panels with its two library holders: the computer frame in the editor window and
// the device holder in the device window. Message thread.
class LibraryHolderPanelFactory : public ViewPanelFactory
{
public:
    MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> createComputerLibraryHolder() override;
    MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> createDeviceLibraryHolder() override;
};
