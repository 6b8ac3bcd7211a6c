#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>

class DownloadProgressDialog;
class MixDocument;
class PublishMix;
class PublishStackLog;

// The program's single client of the web service, on the message thread: the user's credentials and
// sign-in state, the program version check and update offer, and the service's check of a mix
// against its publication rules. The user name and the declined version are kept in the settings
// file as they are; the password only in protected form (ProtectedText.h). Neither the password nor
// the licence id is ever written to the log or an exception text.
class Communication : public juce::DeletedAtShutdown
{
public:
    // Names of the firmware files: package extension, device file extension, package name prefix,
    // and the device folder that an installation clears.
    static constexpr char firmwarePackageExtension[] = ".zip";
    static constexpr char firmwareFileExtension[] = ".vfw";
    static constexpr char firmwarePackagePrefix[] = "dfw_";
    static constexpr char firmwareFolderName[] = "Licenses";

    ~Communication() override;

    // 0 signed in; 1 not signed in (no credentials, wrong ones, no or a bad reply); 2 the service
    // refuses this client. The user has been told in every case but 0. Only the start-up data's
    // ResourceErrorException leaves it.
    int signIn();
    // Runs the sign-in dialog modally; true when it ended through Login (the caller still checks
    // isSignedIn: a refused client also ends it so).
    bool showSignInDialog();
    void setCredentials(const juce::String& newUserName, const juce::String& newPassword);
    // Whether the password is saved at exit (the user name always is); unset, it lives only for
    // this session. Set from the sign-in dialog's remember box; a password read at start is kept.
    void setRememberPassword(bool remember) { rememberPassword = remember; }
    // Forgets both credentials and the sign-in.
    void signOut();
    bool isSignedIn() const { return signedIn; }
    // The licence the last sign-in was granted; 0 when none.
    juce::int32 getLicenceId() const { return licenceId; }

    // The newest program version the service offers. Throws ConnectionErrorException.
    juce::String getLatestVersion();
    // Whether version's trailing build number is larger than this program's.
    bool isNewerVersion(const juce::String& version) const;
    // Offers a newer version once the main window is up; every failure ends it silently.
    void checkForNewVersionAtStartUp();
    // The update-software command: offers a newer version or says there is none. Throws what
    // getLatestVersion throws.
    void checkForNewVersion();
    void openWebSitePage();

    // Sends the mix, its clips given their tracks' global ids, to the service's rule check; false
    // with the service's reason in failureDetails when it does not pass. Holds the mix's lock.
    bool checkPublicationRules(MixDocument& mix, juce::String& failureDetails);
    void showServerError();

    // The connected device's firmware (webservice/firmware/FirmwareUpdate.cpp). The newest version the
    // service offers for the device, and the download id to send back ("-1" when the reply has none).
    // Throws ConnectionErrorException, also for a version that is not a safe part of a file name.
    void getLatestFirmwareVersion(juce::String& version, juce::String& sessionId);
    // Whether the device's firmware version's trailing number is smaller than version's.
    bool isNewerFirmware(const juce::String& version) const;
    // Offers the upgrade when the device connects and needs it; one check at a time; never throws.
    void checkDeviceFirmware();
    // The check-firmware command: offers the upgrade or says there is none. Throws what
    // getLatestFirmwareVersion throws.
    void checkForNewFirmware();
    // Downloads the package (https, or http to this computer) into a private folder, reports it and
    // hands it to the device's installer; true when the installation was started. Never throws.
    bool downloadAndInstallFirmware(const juce::String& version, const juce::String& sessionId);
    // Stops a running download at its next block (the device went); nothing when none runs.
    void cancelFirmwareDownload();
    bool isDownloadingFirmware() const { return runningDownload != nullptr; }

    // Mix publishing (CommunicationPublish.cpp, PublishMix.h), at most one publication at a time.
    // Publishes the editor's mix, after asking the user when ask is set; signs in first.
    void publish(juce::int64 mixId, bool ask);
    // Resumes the publication paused under licenceId; nothing for 0 or while one exists.
    void resumePublish(juce::int32 licenceId);
    // Pauses the publication, keeping its licence id in "PublishLicense", and deletes it.
    void pausePublish();
    // The progress tab's cancel: cancels the publication on the service and deletes it.
    void cancelPublish();
    // Runs after the publishing thread succeeded.
    void onPublishFinished();
    // From publish or resume until success, pause, cancel or the next publish; a failed one stays.
    bool isPublishing() const { return publication != nullptr; }

    JUCE_DECLARE_SINGLETON(Communication, false)

private:
    Communication();

    // Sign-in's request and the reading of its reply; throws the failures signIn reports.
    int requestSignIn();
    void saveSettings();
    // Signs in, through the dialog when needed; whether the user is signed in afterwards.
    bool signInForPublishing();
    // Ends the publication and starts the next one's stack log with its first line.
    void restartStackLog(const juce::String& firstLine);

    bool isFirmwareUpgradeNeeded(const juce::String& version) const;
    void offerFirmwareUpgrade(const juce::String& version, const juce::String& sessionId);
    bool downloadFirmware(const juce::URL& address, const juce::File& package);
    void reportFirmwareEvent(const char* eventName, const juce::String& version, const juce::String& sessionId);

    juce::String password;
    juce::String userName;
    juce::String savedVersion;
    juce::int32 licenceId = 0;
    bool signedIn = false;
    bool rememberPassword = true;

    bool checkingDeviceFirmware = false;
    DownloadProgressDialog* runningDownload = nullptr;
    // The publication's stack log outlives it.
    std::unique_ptr<PublishStackLog> stackLog;
    std::unique_ptr<PublishMix> publication;
};
