/*
 * Builds the two library holders on the program's shared services and returns each one as an
 * owning pointer paired with a pointer to its interface.
 */
#include "libraryviews/frames/LibraryHolderPanelFactory.h"

#include "analysis/discid/DiscIdManager.h"
#include "libraryviews/frames/ComputerLibraryHolderComponent.h"
#include "libraryviews/frames/DeviceHolderServices.h"
#include "libraryviews/frames/DeviceLibraryHolderComponent.h"
#include "musicdb/holders/RepositoryHolder.h"

MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> LibraryHolderPanelFactory::createComputerLibraryHolder()
{
    // Both pointers are dereferenced unchecked, so the computer repository and the manager must
    // exist before this call.
    auto holder = std::make_unique<ComputerLibraryHolderComponent>(*RepositoryHolder::getComputerRepository(),
                                                                   *DiscIdManager::getInstance());
    // Taken before the move, since holder is null afterwards; it points into the object that the
    // returned panel takes over.
    IComputerLibraryHolderComponent* face = holder.get();
    return {std::move(holder), face};
}

MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> LibraryHolderPanelFactory::createDeviceLibraryHolder()
{
    auto holder = std::make_unique<DeviceLibraryHolderComponent>(makeProgramDeviceHolderServices(),
                                                                 DiscIdManager::getInstance()->getDictionary());
    IDeviceLibraryHolderComponent* face = holder.get();
    return {std::move(holder), face};
}
