#pragma once

#include "libraryviews/frames/LibraryComponent.h"

class DiscIdManager;
class ComputerTrackLibraryComponent;

// The computer library's frame; its status bar counts tracks, mixes, analysed and unanalysed tracks.
// Message thread.
class ComputerLibraryComponent : public LibraryComponent
{
public:
    ComputerLibraryComponent(MusicRepository& repository, DiscIdManager& discIds);

    void setActive(bool active) override;
    ComputerTrackLibraryComponent& getComputerTrackTab();

private:
    MusicRepository& repository;
};
