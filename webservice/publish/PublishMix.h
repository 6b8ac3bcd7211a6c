#pragma once

#include "foundation/dialogs/ProgressPoolInterface.h"
#include "foundation/threads/RunEndFence.h"
#include "webservice/upload/MultipartUploader.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

class IPublishStackLog;
class MixDocument;

// One publication: the mix open in the editor goes to the service, then every track the service
// names, each with its beat data; or a paused publication is resumed, the service naming the tracks
// still wanted. Made and driven by Communication on the message thread, it runs on its own thread
// with a tab in the progress panel; its failures end in one error box. Deleting it stops the thread.
//     PublishMix publication(mixId, {userName, licenceId}, stackLog);
//     publication.publish();   // or startResume(); later pause() or cancel(), then delete it
class PublishMix : private juce::Thread, private juce::AsyncUpdater
{
public:
    // Whom the service books the publication to; the licence id is never logged.
    struct Account
    {
        juce::String userName;
        juce::int32 licenceId = 0;
    };

    // mixId 0 for a resume.
    PublishMix(juce::int64 mixId, Account account, IPublishStackLog& stackLog);
    ~PublishMix() override;

    // Message thread. publish copies the editor's mix at once, so that the user may go on editing
    // or open another one while the copy is sent.
    void publish();
    void startResume();
    // Ask the service to pause (cancel) the publication and stop the upload; refusals are logged.
    void pause();
    void cancel();

    // Removes the progress tab and tells the mix list that publishing ended.
    void closeProgressTab();

    bool hasSucceeded() const { return succeeded; }
    juce::int32 getLicenceId() const { return account.licenceId; }
    int getProgressTabId() const { return progressTab; }

private:
    using Reply = std::unique_ptr<juce::XmlElement>;

    void openProgressTab();
    void run() override;
    void runSteps();
    void fail(const juce::String& stackLine, const juce::String& errorText, bool logAsError);
    Reply sendMix();
    Reply resumeMix();
    void storeGlobalIds(MixDocument& mix);
    juce::File writeMixFile(MixDocument& mix);
    // Steps common to the mix and resume replies: the parsed reply, or the service's failure thrown.
    Reply readMixReply(const juce::String& replyText, const juce::String& failedText);
    void readRequestedTracks(const juce::XmlElement& reply);
    void sendmixtracks(Reply reply);
    bool sendNextMixTrack(Reply& currentReply);
    void setStatusMessage(ProgressTextProvider provider);
    void setStatusMessageKey(const juce::String& textKey);
    void showError(const juce::String& text);
    void handleAsyncUpdate() override;
    // How the log names a pause or a cancel: "Pausing", "pause", "Pause", "Paused".
    struct StopTexts
    {
        const char* doing;
        const char* action;
        const char* name;
        const char* done;
    };
    // The pause or cancel request, sent while the thread may still upload.
    void stopOnService(const juce::String& address, const StopTexts& texts);
    MultipartUploader::Fields accountFields() const;
    void append(const juce::String& line);

    const juce::int64 mixId;
    const Account account;
    IPublishStackLog& stackLog;
    MultipartUploader uploader;
    std::unique_ptr<MixDocument> mix; // the editor's mix as it was when publishing started
    ProgressPoolInterface* progressPool = nullptr;
    int progressTab = 0;
    bool resuming = false;

    // Publishing thread only.
    std::set<juce::String> tracksToBeRequested;
    int requestedCount = -1;

    // Written by the thread before it triggers the update, read on the message thread.
    std::atomic<bool> succeeded{false};
    std::atomic<bool> failed{false};
    std::mutex textLock;
    juce::String errorText;
    RunEndFence runEnd;
};
