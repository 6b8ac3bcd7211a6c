#pragma once

#include "foundation/holders/ILibraryComponent.h"
#include "libraryviews/frames/BaseLibraryHolderComponent.h"

class DiscIdManager;
class MusicRepository;

// Mini window 2 (the editor window): the computer library's frame for the whole run. Message thread.
class ComputerLibraryHolderComponent : public BaseLibraryHolderComponent, public IComputerLibraryHolderComponent
{
public:
    ComputerLibraryHolderComponent(MusicRepository& computer, DiscIdManager& discIds);

    // The setting "ShowEditorMiniWindow" (default true).
    bool isInitiallyOpen() override;

    ILibraryComponent* getLibraryComponent() override;
    IComputerTrackLibraryComponent* getTrackLibraryComponent() override;
};
