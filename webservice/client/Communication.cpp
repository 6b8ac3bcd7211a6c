/*
 * Talks to the web service on the user's behalf: signs in, looks for newer program versions and
 * puts a mix before the server's publication rules. Addresses come from VantStartUpData, requests
 * go out through web::post and web::get, and replies are parsed as XML. requestSignIn throws on
 * most failures, and signIn turns the expected exceptions into boxes and the codes 1 and 2. User
 * name, password and savedVersion are read from the user settings on construction and written back
 * on destruction, so the settings must be usable at both ends.
 */
#include "webservice/client/Communication.h"

#include "exchange/device/DeviceCommunication.h"
#include "exchange/helpers/TrackState.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/RelleException.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/startup/ApplicationVersion.h"
#include "foundation/text/LocaleName.h"
#include "foundation/text/XmlSearch.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"
#include "webservice/client/WebPages.h"
#include "webservice/credentials/ProtectedText.h"
#include "webservice/errors/WebServiceExceptions.h"
#include "webservice/publish/PublishMix.h"
#include "webservice/publish/PublishStackLog.h"
#include "webservice/requests/WebRequest.h"
#include "webservice/signin/SignInDialog.h"
#include "webservice/startup/VantStartUpData.h"

#include <limits>
#include <mutex>

JUCE_IMPLEMENT_SINGLETON(Communication)

namespace
{
constexpr char clientSoftwareKey[] = "VantrelleEditor";

// The run of digits at the end of text, negative when a '-' precedes it; 0 without digits. Runs
// too long for 64 bits saturate.
juce::int64 trailingInteger(const juce::String& text)
{
    // Scans backwards to the first character that is not a digit: "1.4.203" gives 203, and
    // "1.4-203" gives -203.
    int start = text.length();
    while (start > 0 && juce::CharacterFunctions::isDigit(text[start - 1]))
        --start;
    juce::int64 value = 0;
    for (int index = start; index < text.length(); ++index)
    {
        const int digit = text[index] - '0';
        // The limit is tested before multiplying, so the signed value never overflows. At
        // 922337203685477580 a further 7 still fits exactly, while an 8 saturates; once at the
        // maximum, the value stays there whatever digits follow.
        value = value > (std::numeric_limits<juce::int64>::max() - digit) / 10 ? std::numeric_limits<juce::int64>::max()
                                                                               : value * 10 + digit;
    }
    return start > 0 && start < text.length() && text[start - 1] == '-' ? -value : value;
}

// The root written back as a document, for the log.
juce::String describeReply(const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return root.toString(format);
}

// Marked noreturn so that requestSignIn can end with this call without returning a value.
[[noreturn]] void throwUnexpectedSignInReply(const juce::XmlElement& root)
{
    throw SignInErrorException(__FILE__, __LINE__).format("Error sign in got following result:%s",
                                                          describeReply(root).toRawUTF8());
}

void showTranslatedBox(const char* titleKey, const char* messageKey)
{
    showNativeMessageBox(MessageBoxIcon::warning, juce::translate(titleKey), juce::translate(messageKey));
}

void askApplicationToQuit()
{
    // Nothing happens when no JUCE application object is running.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

// Gives every clip of the mix the global id of its library track, made where the track has none.
void storeClipGlobalIds(MixDocument& mix, MusicRepository& repository)
{
    vexolin::audioengine::AudioProcess* process = nullptr;
    // The loop ends at the first index for which getProcess returns false. Processes that are not
    // audio clips are passed over.
    for (int index = 0; mix.getTracks().getProcess(index, &process); ++index)
        if (auto* clip = dynamic_cast<AudioClip*>(process))
            clip->getGlobalContext().setZembraId(
                getOrCreateGlobalTrackId(repository, clip->getLocalContext().getLibraryId()));
}
} // namespace

Communication::Communication()
{
    auto& settings = settings::getUserSettings();
    password = web::unprotectText(settings.getValue(settings::keys::password));
    userName = settings.getValue(settings::keys::userName);
    savedVersion = settings.getValue(settings::keys::savedVersion);
}

Communication::~Communication()
{
    // Dropped here instead of with the other members, so that it is gone before the settings are
    // written and while the credentials it may have been started with still exist.
    publication.reset();
    saveSettings();
    // Needed when the object is deleted other than through deleteInstance: getInstance would
    // otherwise go on returning a pointer to it.
    clearSingletonInstance();
}

void Communication::saveSettings()
{
    auto& settings = settings::getUserSettings();
    // Without rememberPassword, a password stored by an earlier run is removed as well. The user
    // name is kept in both cases.
    if (rememberPassword)
        settings.setValue(settings::keys::password, web::protectText(password));
    else
        settings.removeValue(settings::keys::password);
    settings.setValue(settings::keys::userName, userName);
    settings.setValue(settings::keys::savedVersion, savedVersion);
}

// Returns 0 when signed in, 1 for missing credentials, a refused login, a connection failure or an
// unusable reply, and 2 when the service is disabled or this client version is not supported.
// signedIn is cleared first, so whichever way the attempt fails, the user counts as signed out.
// Exceptions of other types pass through to the caller.
int Communication::signIn()
{
    signedIn = false;
    if (userName.isEmpty() || password.isEmpty())
        return 1;
    try
    {
        return requestSignIn();
    }
    catch (const UnsupportedClientVersionException&)
    {
        showTranslatedBox("error_when_connecting_to_server_title", "unsupportedClientVersion");
        return 2;
    }
    catch (const ServiceDisabledException& failure)
    {
        logError(failure.what());
        showTranslatedBox("error_when_connecting_to_server_title", "serviceCurrentlyDisabled");
        return 2;
    }
    catch (const ConnectionErrorException& failure)
    {
        logError(failure.what());
        showServerError();
        return 1;
    }
    catch (const SignInErrorException& failure)
    {
        logError(failure.what());
        showTranslatedBox("error_when_sign_in_title", "error_when_sign_in_message");
        return 1;
    }
}

// Handles two outcomes itself, success as 0 and a wrong login as 1; the others leave as exceptions
// for signIn to translate. Call it through signIn, which checks that both credentials are present
// and resets signedIn.
int Communication::requestSignIn()
{
    const juce::String address = VantStartUpData::getInstance().getSignInUrl();
    const juce::String failedAt = "Error sign in to url='" + address + "'\n";
    // The password never travels in the clear: only to https, or to this computer.
    if (!web::isSecureOrLoopbackAddress(address))
        throw ConnectionErrorException(__FILE__, __LINE__).format("%s(not a secure address)", failedAt.toRawUTF8());
    const auto reply = web::post(web::withFields(address, {{"username", userName},
                                                           {"password", password},
                                                           {"clientVersion", startup::applicationVersion},
                                                           {"clientSoftwareKey", clientSoftwareKey}}));
    if (!reply)
        throw ConnectionErrorException(__FILE__, __LINE__).format("%s", failedAt.toRawUTF8());
    // An empty body is treated like a lost connection, not like a malformed reply, so the user
    // sees the server error box.
    if (reply->isEmpty())
        throw ConnectionErrorException(__FILE__, __LINE__);
    const auto root = web::parseReply(*reply);
    if (root == nullptr)
        throw SignInErrorException(__FILE__, __LINE__).format("%sResponse:\n%s", failedAt.toRawUTF8(),
                                                              reply->toRawUTF8());
    // Checked before the value is read, so that a reply without the attribute is reported as
    // unexpected and not taken for a refusal.
    if (!root->hasAttribute("result"))
        throwUnexpectedSignInReply(*root);
    if (web::readBooleanAttribute(*root, "result"))
    {
        // The licence is the first child element, whatever its tag: <r result="true"><licence
        // value="7314159"/></r> sets licenceId to 7314159. A missing element or value gives 0, and
        // the sign-in still succeeds.
        const auto* licence = root->getFirstChildElement();
        licenceId = licence != nullptr ? licence->getIntAttribute("value", 0) : 0;
        signedIn = true;
        return 0;
    }
    const juce::String reason = root->getStringAttribute("failureReason");
    // The box for a wrong login is shown here, and the plain return keeps signIn from adding a
    // second one.
    if (reason == "invalidLogin")
    {
        showTranslatedBox("could_not_sign_in_title", "could_not_sign_in_message");
        return 1;
    }
    if (reason == "serviceCurrentlyDisabled")
        throw ServiceDisabledException(__FILE__, __LINE__).format("%s", reason.toRawUTF8());
    if (reason == "unsupportedClientVersion")
        throw UnsupportedClientVersionException(__FILE__, __LINE__);
    // Reached for a refusal whose reason is absent or not one of those above; the whole reply goes
    // into the exception text.
    throwUnexpectedSignInReply(*root);
}

// Blocks in the dialog's modal loop; a modal result other than 1 gives false.
bool Communication::showSignInDialog()
{
    SignInDialog dialog;
    return dialog.runModalLoop() == 1;
}

// Just stores the pair. No request is made until signIn, and the settings are not touched until
// saveSettings.
void Communication::setCredentials(const juce::String& newUserName, const juce::String& newPassword)
{
    userName = newUserName;
    password = newPassword;
}

// With both credentials empty, the next signIn returns 1 without sending a request.
void Communication::signOut()
{
    userName.clear();
    password.clear();
    signedIn = false;
}

// No reply, a reply that is not XML and one without a version element all end in the same
// ConnectionErrorException, so a caller gets either the version text or an exception.
juce::String Communication::getLatestVersion()
{
    const juce::URL request =
        web::withFields(VantStartUpData::getInstance().getCheckVersionUrl(), {{"clientVersion", startup::applicationVersion}});
    const juce::String described = request.toString(true);
    logDebug("Latest version version on web:" + described);
    const auto reply = web::get(request);
    const auto root = reply ? web::parseReply(*reply) : nullptr;
    const auto* version = root != nullptr ? findXmlElementByTagName(*root, "version") : nullptr;
    if (version == nullptr)
        throw ConnectionErrorException(__FILE__, __LINE__).format("Error getting latest version url=%s",
                                                                  described.toRawUTF8());
    return version->getAllSubText();
}

bool Communication::isNewerVersion(const juce::String& version) const
{
    // Only the number at the end of each text is compared: "1.0.42" is newer than "1.0.41". An
    // equal number is not newer, and a text that does not end in a digit counts as 0.
    return trailingInteger(startup::applicationVersion) < trailingInteger(version);
}

bool Communication::isNewerFirmware(const juce::String& version) const
{
    return trailingInteger(DeviceCommunication::getInstance()->getFirmwareVersion()) < trailingInteger(version);
}

void Communication::checkForNewVersionAtStartUp()
{
    try
    {
        const juce::String latest = getLatestVersion();
        // savedVersion is the version the user was last asked about and chose not to hear of
        // again; it is matched as exact text, so any later version brings the question back.
        if (latest == savedVersion || !isNewerVersion(latest))
            return;
        const int answer = showNativeYesNoCancelBox(
            MessageBoxIcon::warning, juce::translate("update_software_title"), juce::translate("update_software_message"),
            juce::translate("yes"), juce::translate("no"), juce::translate("cancel"));
        // Answer 1 opens the update page and asks the program to quit. Answer 0 remembers this
        // version, so that later starts stay silent about it. Other answers change nothing, and
        // the next start asks again.
        if (answer == 1)
        {
            openWebPage(VantStartUpData::getInstance().getUpdateSoftwarePageUrl());
            askApplicationToQuit();
        }
        else if (answer == 0)
        {
            savedVersion = latest;
            // Written at once, without waiting for the destructor to save it.
            settings::getUserSettings().setValue(settings::keys::savedVersion, savedVersion);
        }
    }
    catch (const std::exception&)
    {
        // No service at start-up is no reason to bother the user.
    }
}

// Unlike the check at start-up, this one lets the exception from getLatestVersion reach the
// caller, and it ignores savedVersion, so a version dismissed earlier is offered again.
void Communication::checkForNewVersion()
{
    if (!isNewerVersion(getLatestVersion()))
    {
        showTranslatedBox("no_new_version_avalible_title", "no_new_version_avalible_message");
        return;
    }
    // The result is not used: the offer follows whether or not the sign-in succeeds.
    signIn();
    if (showNativeOkCancelBox(MessageBoxIcon::none, juce::translate("update_software_title"),
                              juce::translate("update_software_message")))
        openWebPage(VantStartUpData::getInstance().getUpdateSoftwarePageUrl());
}

void Communication::openWebSitePage()
{
    openWebPage(VantStartUpData::getInstance().getWebSitePageUrl());
}

// Returns true when the server accepts the mix and then leaves failureDetails as it was. A refusal
// or a failed request gives false with failureDetails set, while a missing music library throws.
bool Communication::checkPublicationRules(MixDocument& mix, juce::String& failureDetails)
{
    // Held until the function returns, the request included, so other code that takes this lock
    // waits for the server's answer.
    const std::lock_guard guard(mix.getLock());
    MusicRepository* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        throw DatabaseErrorException(__FILE__, __LINE__).format("No music library is open");
    // The clips must have their global ids before the mix is written as text, because that text is
    // what the server judges. Tracks without an id are given one on the way, so the check can
    // change the library.
    storeClipGlobalIds(mix, *repository);
    repository->flush();
    mix.resolveGlobalTrackIds();
    juce::String mixText;
    mix.toXmlText(mixText, true, false);
    const auto reply = web::post(web::withFields(VantStartUpData::getInstance().getCheckPublicationRulesUrl(),
                                                 {{"clientSoftwareKey", clientSoftwareKey},
                                                  {"clientVersion", startup::applicationVersion},
                                                  {"languageCode", localisation::getCurrentLocaleName()},
                                                  {"mixDocumentAsText", mixText}}));
    const auto root = reply ? web::parseReply(*reply) : nullptr;
    if (root == nullptr)
    {
        failureDetails = "Couldn't communicate with server";
        return false;
    }
    // Accepts the exact text "true" alone; a missing attribute counts as a refusal, and
    // failureDetails is then whatever the reply carries, possibly empty.
    if (root->getStringAttribute("result") == "true")
        return true;
    failureDetails = root->getStringAttribute("failureDetails");
    return false;
}

void Communication::showServerError()
{
    showTranslatedBox("error_when_connecting_to_server_title", "error_when_connecting_to_server_message");
}
