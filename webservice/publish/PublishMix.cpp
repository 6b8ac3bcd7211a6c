/*
 * Sends a copy of the editor's mix and then, one at a time, the audio files the service asks for,
 * on a thread of its own. publish and startResume prepare the progress tab and start that thread;
 * runSteps gets a first reply from sendMix or resumeMix and hands it to sendmixtracks, where each
 * accepted upload's reply leads to the next track. Failures travel as exceptions up to run, which
 * turns them into a text and a flag that handleAsyncUpdate picks up on the message thread. The
 * thread reads mix, resuming and the tab members without a lock, so they must be set before
 * startThread.
 */
#include "webservice/publish/PublishMix.h"

#include "exchange/helpers/MixTracks.h"
#include "exchange/helpers/TrackState.h"
#include "foundation/async/AsyncUpdaterCallBack.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/RelleException.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "musicdb/import/TrackFileRefs.h"
#include "musicdb/repository/MusicRepository.h"
#include "webservice/client/Communication.h"
#include "webservice/errors/WebServiceExceptions.h"
#include "webservice/requests/WebRequest.h"
#include "webservice/startup/VantStartUpData.h"
#include "webservice/upload/IPublishStackLog.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
// How long the destructor waits for the publishing thread, 10 seconds; after that JUCE ends the
// thread by force.
constexpr int stopTimeoutMs = 10000;

// The text an exception was made with, without the thrower's place that RelleException adds.
juce::String thrownText(const std::exception& failure)
{
    const juce::String text = juce::String::fromUTF8(failure.what());
    // The last "('" is taken, so an earlier one inside the message survives: "a('b') c('f')" gives
    // "a('b') c". A text that does not also end in ")" is returned whole.
    const int place = text.lastIndexOf("('");
    return place >= 0 && text.endsWithChar(')') ? text.substring(0, place) : text;
}

juce::String replyAsText(const juce::XmlElement& reply)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.addDefaultHeader = false;
    return reply.toString(format);
}

void updatePublishButton(bool publishing)
{
    if (auto* mixList = VantrelleHolder::getMixListComponent())
        mixList->updatePublishButton(publishing);
}

// Null when there is no mix sequencer or it holds no document. publish stores that null as it is,
// and sendMix reports it later on the thread, so this case too ends in the usual error box.
std::unique_ptr<MixDocument> cloneEditorMix()
{
    auto* sequencer = dynamic_cast<IMixSequencerComponent*>(VantrelleHolder::getMixSequencerComponent());
    MixDocument* editorMix = sequencer != nullptr ? sequencer->getMixDocument() : nullptr;
    if (editorMix == nullptr)
        return nullptr;
    // The lock is held for the whole clone, so that no edit can change the document halfway
    // through the copy.
    const std::lock_guard guard(editorMix->getLock());
    return editorMix->clone();
}

// Throws instead of returning null, so callers can use the reference at once; on the publishing
// thread the exception ends in run's handlers.
MusicRepository& currentRepository()
{
    MusicRepository* repository = MusicRepository::getCurrent();
    if (repository == nullptr)
        throw DatabaseErrorException(__FILE__, __LINE__).format("No music library is open");
    return *repository;
}
} // namespace

PublishMix::PublishMix(juce::int64 mix, Account publisher, IPublishStackLog& log)
    : juce::Thread("Juce Progress Window"), mixId(mix), account(std::move(publisher)), stackLog(log), uploader(log)
{
}

PublishMix::~PublishMix()
{
    // The order matters. Aborting first lets a running upload return, so the thread can end within
    // the timeout. The pending update is cancelled last, because the thread can trigger one right
    // up to its end, and it would then run on a deleted object.
    uploader.abort();
    stopThread(stopTimeoutMs);
    runEnd.passedAfterTheThreadEnded();
    cancelPendingUpdate();
}

void PublishMix::append(const juce::String& line)
{
    stackLog.appendToStackLog(line);
}

void PublishMix::publish()
{
    append("Entering publish(), trying to sign in");
    const auto* client = Communication::getInstanceWithoutCreating();
    // Without a signed-in client nothing has been set up yet: no copy, no tab, no thread, and the
    // publish button keeps its state.
    if (client == nullptr || !client->isSignedIn())
        return;
    mix = cloneEditorMix();
    // The tab is opened before the thread starts, because the thread posts its status texts to
    // progressPool and progressTab.
    openProgressTab();
    append("Sign-in successful, starting thread.");
    startThread();
}

void PublishMix::startResume()
{
    // Makes runSteps call resumeMix; mix stays null, as a resume sends no mix document.
    resuming = true;
    openProgressTab();
    startThread();
}

void PublishMix::openProgressTab()
{
    append("Adding progress bar to main component");
    // May be null; then the publication runs without a tab, and the later uses of progressPool
    // here test for that.
    progressPool = VantrelleHolder::getInstance()->getProgressPoolComponent();
    if (progressPool != nullptr)
    {
        progressTab = progressPool->addProgressTab();
        // The callback captures nothing and looks the client up when it is called, so it holds no
        // pointer to this publication, which may be deleted by then.
        progressPool->setCancelCallback(progressTab, [] {
            if (auto* client = Communication::getInstanceWithoutCreating())
                client->cancelPublish();
        });
    }
    updatePublishButton(true);
    uploader.setProgressTab(progressPool, progressTab);
}

void PublishMix::closeProgressTab()
{
    if (progressPool != nullptr)
        progressPool->removeProgressTab(progressTab);
    updatePublishButton(false);
}

void PublishMix::run()
{
    // Held until run returns, so it also spans the handlers below, which still use members of this
    // object; the destructor calls the same fence after stopping the thread.
    const auto passage = runEnd.enter();
    append("Running publish thread");
    succeeded = false;
    // Handlers are tried from top to bottom, so the specific types must stand before
    // std::exception. The last one catches everything else, because no exception may leave the
    // thread function. Each handler picks the user's text and decides whether the failure also
    // goes to the error log.
    try
    {
        runSteps();
    }
    catch (const ConnectionErrorException& failure)
    {
        // The line is appended here and fail gets an empty one, so it is not held twice. The
        // thrown text is also the translation key, for instance "serviceCurrentlyDisabled" from
        // readMixReply, which is why thrownText must first strip the place from it.
        append("Connection error: " + thrownText(failure));
        fail({}, juce::translate(thrownText(failure)), false);
    }
    catch (const NonValidMixException&)
    {
        fail("Mix isn't valid", juce::translate("mix_is_not_valid_to_publish_message"), false);
    }
    catch (const MixNameOccupied&)
    {
        fail("Mix name occupied", juce::translate("mix_name_occupied_on_server"), false);
    }
    catch (const CouldNotUploadFileErrorException& failure)
    {
        fail("Could not upload file: " + thrownText(failure), juce::translate("could_not_upload_file_message"), true);
    }
    catch (const std::exception& failure)
    {
        // PublishErrorException, and whatever else reaches here (a repository failure): the
        // publication cannot go on either way.
        fail("Publish error: " + thrownText(failure), juce::translate("publish_mix_failed_message"), true);
    }
    catch (...)
    {
        fail("Publish error: unknown failure", juce::translate("publish_mix_failed_message"), true);
    }
}

void PublishMix::runSteps()
{
    Reply reply;
    if (resuming)
    {
        append("Trying to resume");
        reply = resumeMix();
    }
    else
    {
        append("Trying to send mix");
        reply = sendMix();
    }
    tracksToBeRequested.clear();
    // -1 means that no track list has been read, while 0 means that the list was empty.
    requestedCount = -1;
    append("Accessing Xml");
    // The list is read before the reply is moved into sendmixtracks, which replaces it with the
    // reply to each upload.
    if (reply != nullptr)
        readRequestedTracks(*reply);
    if (reply != nullptr && !threadShouldExit())
    {
        append("Tries to send mix tracks");
        sendmixtracks(std::move(reply));
    }
    succeeded = true;
    triggerAsyncUpdate();
}

// Flushing comes last, so that the lines added by this failure, including the one from showError,
// reach the log with the rest.
void PublishMix::fail(const juce::String& stackLine, const juce::String& text, bool logAsError)
{
    if (stackLine.isNotEmpty())
        append(stackLine);
    if (logAsError)
        logError(stackLine);
    showError(text);
    stackLog.flushStackLog();
}

void PublishMix::readRequestedTracks(const juce::XmlElement& reply)
{
    const auto* requested = reply.getChildByName("tracksToBeRequested");
    if (reply.getStringAttribute("result") != "true" || requested == nullptr)
        return;
    for (const auto* track : requested->getChildWithTagNameIterator("track"))
        tracksToBeRequested.insert(track->getStringAttribute("trackGlobalID"));
    // The count is taken from the set, so an id listed twice counts once. It stays fixed while the
    // set shrinks, and sendNextMixTrack works out its progress from the difference.
    requestedCount = static_cast<int>(tracksToBeRequested.size());
    append("Number of tracks to upload" + juce::String(requestedCount));
}

MultipartUploader::Fields PublishMix::accountFields() const
{
    return {{"username", account.userName}, {"license", juce::String(account.licenceId)}};
}

PublishMix::Reply PublishMix::sendMix()
{
    append("Entering sendMix");
    // The repository is locked only for each read or write, never across a request: a writer
    // waiting for its lock would otherwise keep every reader, the message thread too, waiting
    // until the upload ends.
    append("Getting mix id from db");
    if (mix == nullptr)
        throw PublishErrorException(__FILE__, __LINE__).format("No mix is open in the mix editor");
    setStatusMessageKey("uploading_mix_text");
    append("Creating temp mix file");
    const juce::TemporaryFile mixFile(".tmp"); // deleted on every way out
    // The ids are put into the copy's clips before it is resolved and saved, since the steps below
    // work on that same copy.
    storeGlobalIds(*mix);
    append("Trying to globalize doc");
    if (!mix->resolveGlobalTrackIds())
    {
        append("Could not globalize doc");
        throw PublishErrorException(__FILE__, __LINE__).format("Error could not globalizeDocument");
    }
    // The copy made when publishing started stands for the clone of the editor's mix.
    append("Cloning mix");
    append("Updating track info in mix");
    fillClipFuzzyIds(*mix, currentRepository(), true);
    // saveToFile returns an error text, empty on success. The file must be complete before
    // startUpload gets it.
    if (const auto error = mix->saveToFile(mixFile.getFile().getFullPathName()); error.isNotEmpty())
        throw PublishErrorException(__FILE__, __LINE__).format("Could not write the mix file: %s", error.toRawUTF8());

    append("Getting user and license info");
    append("Starting upload");
    const juce::String replyText = uploader.startUpload(VantStartUpData::getInstance().getSendMixScriptUrl(),
                                                        accountFields(), mixFile.getFile(), "mixDocument");
    append("Creating doc from xml");
    append("Deleting temp mix file");
    return readMixReply(replyText, "failed upload mix " + mixFile.getFile().getFullPathName());
}

void PublishMix::storeGlobalIds(MixDocument& document)
{
    append("Trying to update global ids in database for mix");
    MusicRepository& repository = currentRepository();
    // Guards the copy's clips while their ids are set, and stays held through the flush.
    const std::lock_guard guard(document.getLock());
    append("updatingGlobalIdsinDBforCurrentMix");
    for (auto* clip : collectAudioClips(document))
    {
        append("Getting info about track");
        const juce::int64 trackId = clip->getLocalContext().getLibraryId();
        append("Track id: " + juce::String(trackId));
        // Gives each clip's library track its global id, which sendNextMixTrack later uses to find
        // the track when the service asks for it.
        const juce::String globalId = getOrCreateGlobalTrackId(repository, trackId);
        clip->getGlobalContext().setZembraId(globalId);
        append("Global id: " + globalId);
    }
    append("Writing back to db");
    // One write after the loop covers the ids of all clips.
    repository.flush();
}

PublishMix::Reply PublishMix::resumeMix()
{
    append("Entering resumeMix");
    append("Getting user and license info");
    append("Starting upload");
    // Only the account fields are sent; the empty file and field name stand for no upload file.
    const juce::String replyText =
        uploader.startUpload(VantStartUpData::getInstance().getResumeScriptUrl(), accountFields(), {}, {});
    append("Creating doc from xml");
    return readMixReply(replyText, "failed resume mix");
}

// Returns only a reply whose result is true, so callers need no further check. Otherwise the
// exception type decides which message run shows: text that is not XML gives
// PublishErrorException, the three known reasons have their own handling, and any other reason
// becomes CouldNotUploadFileErrorException.
PublishMix::Reply PublishMix::readMixReply(const juce::String& replyText, const juce::String& failedText)
{
    const juce::String failure = failedText + " user name:" + account.userName;
    Reply reply = web::parseReply(replyText);
    if (reply == nullptr)
    {
        append("Error creating mix from xml");
        // The text is passed as an argument and not as the format, so a percent sign in a path or
        // user name is not read as a placeholder.
        throw PublishErrorException(__FILE__, __LINE__).format("%s", failure.toRawUTF8());
    }
    if (web::readBooleanAttribute(*reply, "result"))
    {
        append("UpReq is successful");
        logTrace(replyText);
        return reply;
    }
    append("UpReq failed");
    const juce::String reason = reply->getStringAttribute("failureReason");
    if (reason == "serviceCurrentlyDisabled")
    {
        append("Due to service currently disabled");
        throw ConnectionErrorException(__FILE__, __LINE__).format("serviceCurrentlyDisabled");
    }
    if (reason == "failedStreamPublicationRules")
    {
        append("Due to failed rules/non valid mix");
        throw NonValidMixException(__FILE__, __LINE__);
    }
    if (reason == "mixNameOccupied")
    {
        append("Due to mix name occupied");
        throw MixNameOccupied(__FILE__, __LINE__);
    }
    const juce::String details = failure + " Result from server:" + replyText;
    logError(details);
    append("Due to other error: " + details);
    throw CouldNotUploadFileErrorException(__FILE__, __LINE__).format("Could not upload mix");
}

void PublishMix::sendmixtracks(Reply reply)
{
    append("Entering sendmixtracks");
    append("Enabling link");
    // The body runs before the test, so at least one track is sent. Each pass replaces reply with
    // the service's answer, from which the next pass takes its id, until an answer has
    // uploadComplete set.
    do
        append("Sending track");
    while (!sendNextMixTrack(reply));
    append("Uploading done");
    setStatusMessageKey("uploading_done");
    append("Exiting sendmixtracks");
}

// currentReply goes in naming the track to send and comes out as the answer to that upload.
// Returns true when the service says the upload is complete; a track that is not found or not
// accepted ends the publication with an exception.
bool PublishMix::sendNextMixTrack(Reply& currentReply)
{
    append("Start sending track");
    const juce::String described = replyAsText(*currentReply);
    append("Tracks xml: " + described);
    logDebug("Tracks XML:" + described);
    append("Getting global id: ");
    // Copied out of the reply, because currentReply is replaced further down while the id is still
    // needed.
    const juce::String globalId = currentReply->getStringAttribute("trackGlobalID");
    append(globalId);
    append("Getting track from global id");
    const auto found = findTracksByGlobalId(globalId);
    TrackFileRef track;
    // The first match is used. The empty test must come first, since front() on an empty result is
    // undefined.
    if (found.empty() || !getTrackFileRef(found.front().trackId, track))
    {
        append("Track could not be found");
        logError("Could not find track with global id:" + globalId);
        throw PublishErrorException(__FILE__, __LINE__).format("Could not find track with global id");
    }

    append("Opening track file");
    // Counts from 1: with 5 tracks requested and 3 still in the set, this is track 5 - 3 + 1 = 3.
    const int position = requestedCount - static_cast<int>(tracksToBeRequested.size()) + 1;
    const juce::String progress = juce::translate("uploading_progress") + " (" + juce::String(position) +
                                  juce::translate("uploading_progress_between") + juce::String(requestedCount) + ")";
    // The finished text is captured by value, so it keeps this track's position however late the
    // panel asks for it.
    setStatusMessage([progress] { return progress; });
    const juce::String started = "Start uploading track with globalId=" + globalId + " path=" + track.audioFile;
    append(started);
    logTrace(started);

    append("Entering parameters");
    const juce::File audioFile(track.audioFile);
    auto fields = accountFields();
    fields["trackGlobalID"] = globalId;
    // Reads the whole audio file once before the upload starts, which takes time for long files.
    fields["checksum"] = juce::MD5(audioFile).toHexString();
    append("Starting upload of track");
    const juce::String replyText = uploader.startUpload(VantStartUpData::getInstance().getSendTrackScriptUrl(), fields,
                                                        audioFile, "track", juce::File(track.cacheFile), "beatsVector");
    currentReply = web::parseReply(replyText);
    if (currentReply != nullptr && web::readBooleanAttribute(*currentReply, "result"))
    {
        // Removed only after the service accepted the track, which moves the next position on by
        // one.
        tracksToBeRequested.erase(globalId);
        append("Finished uploading track: " + track.audioFile);
        logTrace("Finished uploading track:" + track.audioFile);
        return web::readBooleanAttribute(*currentReply, "uploadComplete");
    }
    append("Could not upload track: " + track.audioFile);
    logError("Could not upload track" + track.audioFile);
    // Writes the lines held so far; when run handles the exception thrown below, its flush adds
    // only the later ones.
    stackLog.flushStackLog();
    if (currentReply != nullptr)
    {
        append("Result from server: " + replyText);
        logError("Result from server:" + replyText);
        stackLog.flushStackLog();
    }
    throw CouldNotUploadFileErrorException(__FILE__, __LINE__).format("Could not uploading track");
}

// Status texts go to the tab as they come (the panel posts them in order), so none is lost when
// the message thread is slow to run the asynchronous update.
void PublishMix::setStatusMessage(ProgressTextProvider provider)
{
    // The provider is called for the log before it is moved to the panel; in the other order it
    // could be empty here.
    append("Setting status message" + provider());
    if (progressPool != nullptr)
        progressPool->updateProgressTab(progressTab, -1.0, std::move(provider));
}

void PublishMix::setStatusMessageKey(const juce::String& textKey)
{
    setStatusMessage(makeTextKeyProvider(textKey));
}

void PublishMix::showError(const juce::String& text)
{
    append("Showing error message" + text);
    {
        // The text is stored before failed is set and the update triggered, so the message thread
        // finds it complete when it sees the flag.
        const std::lock_guard guard(textLock);
        errorText = text;
    }
    failed = true;
    triggerAsyncUpdate();
}

void PublishMix::handleAsyncUpdate()
{
    // Failure is tested before success. Exchanging the flag clears it, so one failure shows one
    // box even if another update follows.
    if (failed.exchange(false))
    {
        closeProgressTab();
        juce::String text;
        {
            const std::lock_guard guard(textLock);
            // Copied so that the lock is released before the message box opens; the box may stay
            // open for long.
            text = errorText;
        }
        showMessageBox(juce::translate("publish_mix_failed_title"), text);
    }
    else if (succeeded)
    {
        // Finishing deletes this object, so it runs from the queue, after this call.
        AsyncUpdaterCallBack::callOnMessageThread([] {
            if (auto* client = Communication::getInstanceWithoutCreating())
                client->onPublishFinished();
        });
    }
}

void PublishMix::pause()
{
    stopOnService(VantStartUpData::getInstance().getPauseScriptUrl(), {"Pausing", "pause", "Pause", "Paused"});
}

void PublishMix::cancel()
{
    stopOnService(VantStartUpData::getInstance().getCancelScriptUrl(), {"Canceling", "cancel", "Cancel", "Canceled"});
}

// Sends the request on the calling thread and waits for the answer. Only an accepted request
// aborts the upload; after a refusal or no answer the publishing thread goes on.
void PublishMix::stopOnService(const juce::String& address, const StopTexts& texts)
{
    closeProgressTab();
    append(juce::String(texts.doing) + "... getting url");
    const auto reply = web::post(web::withFields(address, {{"username", account.userName},
                                                          {"license", juce::String(account.licenceId)}}));
    logDebug(juce::String(texts.name) + " url=" + address);
    append("URL: " + address);
    // root is set only if a reply arrived, so the branches that test root may read *reply.
    const auto root = reply ? web::parseReply(*reply) : nullptr;
    if (root != nullptr && web::readBooleanAttribute(*root, "result"))
    {
        uploader.abort();
        append(texts.done);
        logDebug("result from server:" + *reply);
        return;
    }
    logError("Could not " + juce::String(texts.action) + " url=" + address);
    if (root != nullptr)
    {
        append("Could not " + juce::String(texts.action) + " because: " + *reply);
        logError("result from server:" + *reply);
    }
    else
        append("Could not " + juce::String(texts.action));
    stackLog.flushStackLog();
}
