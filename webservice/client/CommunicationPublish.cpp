// Communication's mix publishing: the commands that start, resume, pause and cancel a publication
// and the end of a successful one.

#include "webservice/client/Communication.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "webservice/publish/PublishMix.h"
#include "webservice/publish/PublishStackLog.h"

namespace
{
void refreshMenus()
{
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}

void storePublishLicence(juce::int32 licenceId)
{
    settings::getUserSettings().setValue(settings::keys::publishLicense, static_cast<int>(licenceId));
}
} // namespace

// Result 2 means the service refuses this client, so no other credentials would help and the
// dialog is skipped; result 1 opens it. The dialog's own result is ignored because a refused
// client also ends it with true. Only isSignedIn decides.
bool Communication::signInForPublishing()
{
    if (signIn() != 2 && !isSignedIn())
        showSignInDialog();
    return isSignedIn();
}

void Communication::restartStackLog(const juce::String& firstLine)
{
    // The old publication's thread writes to the old log until it is stopped.
    publication.reset();
    stackLog = std::make_unique<PublishStackLog>();
    stackLog->appendToStackLog(firstLine);
}

// The question and the sign-in come before restartStackLog, so a user who declines or fails to
// sign in leaves an existing publication untouched.
void Communication::publish(juce::int64 mixId, bool ask)
{
    if (ask && !showNativeOkCancelBox(MessageBoxIcon::none, juce::translate("publish_mix_title"),
                                      juce::translate("publish_mix_message")))
        return;
    if (!signInForPublishing())
        return;
    restartStackLog("Starting stack log");
    publication = std::make_unique<PublishMix>(mixId, PublishMix::Account{userName, licenceId}, *stackLog);
    publication->publish();
}

void Communication::resumePublish(juce::int32 pausedLicenceId)
{
    // A failed publication that is still held blocks resuming too. This comes before the sign-in
    // so that no dialog appears for nothing.
    if (publication != nullptr || pausedLicenceId == 0)
        return;
    if (!signInForPublishing())
        return;
    restartStackLog("Starting stack log for resume");
    // Must follow the sign-in, which sets licenceId to the licence it was granted. The paused
    // licence replaces that one before the Account is built from it.
    licenceId = pausedLicenceId;
    publication = std::make_unique<PublishMix>(0, PublishMix::Account{userName, licenceId}, *stackLog);
    publication->startResume();
}

void Communication::pausePublish()
{
    if (publication == nullptr)
        return;
    publication->pause();
    // The licence id is read from the publication, so it has to be stored before the reset
    // destroys it.
    storePublishLicence(publication->getLicenceId());
    refreshMenus();
    publication.reset();
}

void Communication::cancelPublish()
{
    if (publication != nullptr)
        publication->cancel();
    // Runs without a publication too: storing 0 then still forgets a licence kept by an earlier
    // pause, as resumePublish does nothing for 0.
    publication.reset();
    storePublishLicence(0);
    refreshMenus();
}

void Communication::onPublishFinished()
{
    // Posted by a publication that succeeded; one paused, cancelled or replaced meanwhile is gone.
    if (publication == nullptr || !publication->hasSucceeded())
        return;
    publication->closeProgressTab();
    stackLog->appendToStackLog("Publish successful");
    showNativeMessageBox(MessageBoxIcon::none, juce::translate("successfully_published_mix_title"),
                         juce::translate("successfully_published_mix_message"));
    publication.reset();
    storePublishLicence(0);
    refreshMenus();
}
