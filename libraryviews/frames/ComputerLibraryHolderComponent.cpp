/*
 * Creates the computer library's frame in the constructor and gives the rest of the program access
 * to it and its track tab through the holder interfaces.
 */
#include "libraryviews/frames/ComputerLibraryHolderComponent.h"

#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/frames/ComputerLibraryComponent.h"
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"

ComputerLibraryHolderComponent::ComputerLibraryHolderComponent(MusicRepository& computer, DiscIdManager& discIds)
{
    setLibrary(std::make_unique<ComputerLibraryComponent>(computer, discIds));
}

bool ComputerLibraryHolderComponent::isInitiallyOpen()
{
    return settings::getUserSettings().getBoolValue(settings::keys::showEditorMiniWindow, true);
}

ILibraryComponent* ComputerLibraryHolderComponent::getLibraryComponent()
{
    return getLibrary();
}

IComputerTrackLibraryComponent* ComputerLibraryHolderComponent::getTrackLibraryComponent()
{
    // Relies on the constructor's frame staying in place: setLibrary with null or another frame
    // type would break this cast.
    return &static_cast<ComputerLibraryComponent*>(getLibrary())->getComputerTrackTab();
}
