#pragma once

#include "musicdb/holders/RepositoryHolder.h"

#include <juce_core/juce_core.h>

#include <functional>

// RepositoryHolder's upgrade hook as the program runs it: an older library is upgraded under the
// "upgrade_database" progress dialog, which has no Cancel; a newer computer library is refused with
// a box that offers the update-software page, and the application is asked to quit.
class LibraryUpgradeDialogs
{
public:
    LibraryUpgradeDialogs();

    // The page that OK of the newer-library box opens in the desktop's browser.
    void setUpdateSoftwareAddress(const juce::String& address);
    // How the application is asked to quit; JUCE's application quit unless set.
    void setQuitRequest(std::function<void()> quit);

    // The hook itself, for RepositoryHolder::setUpgradeHook.
    void operator()(const juce::String& path, const juce::String& deviceFolder, bool isDevice) const;

private:
    void upgradeUnderDialog(const juce::String& path, const juce::String& deviceFolder, bool isDevice) const;
    void refuseNewerLibrary() const;

    juce::String updateSoftwareAddress;
    std::function<void()> requestQuit;
};
