/*
 * Installs the upgrade hook and opens the library; the hook has to be in place first, because an
 * upgrade met while opening runs through it.
 */
#include "app/startup/LibraryStartUp.h"

#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/upgrade/LibraryUpgradeDialogs.h"

void installLibraryUpgradeHook(const juce::String& updateSoftwareAddress)
{
    LibraryUpgradeDialogs hook;
    hook.setUpdateSoftwareAddress(updateSoftwareAddress);
    RepositoryHolder::setUpgradeHook(hook);
}

bool openComputerLibraryAtStartUp()
{
    try
    {
        RepositoryHolder::getComputerRepository();
        return true;
    }
    catch (...)
    {
        return false;
    }
}
