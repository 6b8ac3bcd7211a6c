// The Community and Help menus' commands.
#include "app/main/MainCommands.h"

#include "app/VantrelleComponent.h"
#include "app/about/AboutDialog.h"
#include "app/commands/CommandIds.h"
#include "app/native/ModalOnce.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "webservice/client/Communication.h"

namespace
{
using namespace commandids;

// Wrapped as a plain function so that checkOnce() can take it as a pointer; checkForNewFirmware()
// has the same shape for the same reason.
void checkForNewVersion()
{
    Communication::getInstance()->checkForNewVersion();
}

void checkForNewFirmware()
{
    Communication::getInstance()->checkForNewFirmware();
}

void pauseOrResumeUpload()
{
    auto& client = *Communication::getInstance();
    // The client's state picks the direction, so one command id serves both. Resuming hands over
    // the stored publishLicense setting, with 0 as the fallback argument.
    if (client.isPublishing())
        client.pausePublish();
    else
        client.resumePublish(settings::getUserSettings().getIntValue(settings::keys::publishLicense, 0));
}
} // namespace

bool MainCommands::performCommunityCommand(int commandId)
{
    switch (commandId)
    {
    case publish:
        main.publishCurrentMix();
        return true;
    case signOut:
        Communication::getInstance()->signOut();
        // isSignedIn() of the command state asks this same client, so the menus are refreshed
        // after the sign-out call, not before it.
        main.menuItemsChanged();
        return true;
    case pauseUpload:
        pauseOrResumeUpload();
        return true;
    case web:
        Communication::getInstance()->openWebSitePage();
        return true;
    case about:
        showAboutBox();
        return true;
    case updateSoftware:
        // The software and firmware checks each pass a flag of their own, so one that is running
        // does not hold up the other.
        checkOnce(checkingSoftwareVersion, &checkForNewVersion);
        return true;
    case checkNewFirmware:
        checkOnce(checkingFirmware, &checkForNewFirmware);
        return true;
    default:
        return false;
    }
}

// A check that fails for any reason shows the service's error box; the next command checks again.
void MainCommands::checkOnce(bool& running, void (*check)())
{
    // The flag goes on by reference and must outlive the call, which is why it is a member. The
    // catch sits inside the lambda, so an exception from check() is dealt with before control
    // returns to runUnlessOpen().
    runUnlessOpen(running, [check] {
        try
        {
            check();
        }
        catch (...)
        {
            Communication::getInstance()->showServerError();
        }
    });
}
