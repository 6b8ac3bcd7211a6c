/*
 * Fans one refresh out to up to six library views. Each pointer is fetched afresh through the
 * static getters of VantrelleHolder, so a library or view that is absent at the moment of the call
 * is simply skipped.
 */
#include "foundation/holders/LibraryViews.h"

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"

namespace
{
void refreshViewsOf(ILibraryComponent* library)
{
    if (library == nullptr)
        return;
    if (auto* tracks = library->getTrackLibraryComponent())
        tracks->refresh();
    if (auto* cases = library->getCaseLibraryComponent())
        cases->refresh();
    if (auto* mixes = library->getMixLibraryComponent())
        mixes->refresh();
}
} // namespace

void refreshLibraryViews()
{
    if (auto* device = VantrelleHolder::getDeviceLibraryHolderComponent())
        refreshViewsOf(device->getLibraryComponent());
    refreshViewsOf(VantrelleHolder::getComputerLibraryComponent());
}
