/*
 * The library's version decides the path: one newer than the program is never upgraded, and
 * anything else goes through MusicRepository::upgrade while a modal progress dialog is shown. The
 * job and the dialog share local variables of upgradeUnderDialog, which carry the progress sink in
 * and an exception out.
 */
#include "musicdb/upgrade/LibraryUpgradeDialogs.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/logging/Logger.h"
#include "foundation/osal/ProcessLauncher.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/MusicSchema.h"
#include "musicdb/repository/MusicRepository.h"
#include "musicdb/upgrade/RepoProgressDialogHolderNative.h"

#include <juce_events/juce_events.h>

#include <exception>

LibraryUpgradeDialogs::LibraryUpgradeDialogs() : requestQuit([] { juce::JUCEApplicationBase::quit(); })
{
}

void LibraryUpgradeDialogs::setUpdateSoftwareAddress(const juce::String& address)
{
    updateSoftwareAddress = address;
}

void LibraryUpgradeDialogs::setQuitRequest(std::function<void()> quit)
{
    // Replaces the default set by the constructor. An empty function must not be passed, as
    // calling it in refuseNewerLibrary would throw std::bad_function_call.
    requestQuit = std::move(quit);
}

void LibraryUpgradeDialogs::operator()(const juce::String& path, const juce::String& deviceFolder,
                                       bool isDevice) const
{
    if (DatabaseFile::getVersion(path) > MusicSchema::currentVersion)
    {
        // A newer library on a device is left alone without a message, and the application keeps
        // running.
        if (!isDevice)
            refuseNewerLibrary();
        return;
    }
    upgradeUnderDialog(path, deviceFolder, isDevice);
}

// The upgrade's failure is carried out of the dialog's thread and thrown here, so the caller reports
// it as it reports a library that cannot be opened.
void LibraryUpgradeDialogs::upgradeUnderDialog(const juce::String& path, const juce::String& deviceFolder,
                                               bool isDevice) const
{
    std::exception_ptr failure;
    tl::IConvert* sink = nullptr; // the dialog, once made: the job is copied into it
    ProgressJobSignals job;
    // The lambda holds references to sink, failure and the parameters, so it must not run after
    // this function returns. It also sees the value sink gets later, although sink is still null
    // here.
    job.run.connect([&](ProgressInterface*) {
        try
        {
            MusicRepository::upgrade(*sink, path, deviceFolder, isDevice);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    });
    RepoProgressDialogHolderNative dialog(job, juce::translate("upgrade_database"));
    // Has to be set before runModal, because the job dereferences sink.
    sink = &dialog;
    dialog.runModal();
    // Thrown only after the modal run has ended, on the caller's own thread.
    if (failure)
        std::rethrow_exception(failure);
}

void LibraryUpgradeDialogs::refuseNewerLibrary() const
{
    // The browser is started only after OK, and a failed start is merely logged. The quit request
    // below follows either answer.
    if (showNativeOkCancelBox(MessageBoxIcon::warning, juce::translate("not_compatible_database_update_software_title"),
                              juce::translate("not_compatible_database_update_software_message"))
        && !osal::startProgram({"xdg-open", updateSoftwareAddress.toStdString()}))
        logWarning("The update page could not be opened: " + updateSoftwareAddress);
    requestQuit();
}
