#pragma once

#include "foundation/holders/VantrelleHolder.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "mixmodel/document/MixDocument.h"
#include "tests/mixmodel/support/FakeVantrelleComponent.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/IdleSequencer.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/webservice/support/MultipartParts.h"
#include "tests/webservice/support/WebServiceHarness.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A reply the server keeps back until the test lets it go (or the gate is destroyed).
class ReplyGate
{
public:
    ~ReplyGate() { open(); }
    void wait()
    {
        std::unique_lock guard(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(guard, [this] { return opened; });
    }
    bool waitUntilReached(int timeoutMs)
    {
        std::unique_lock guard(mutex);
        return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return reached; });
    }
    void open()
    {
        const std::lock_guard guard(mutex);
        opened = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool opened = false;
};

// What the service answers in the publication tests.
namespace publishreplies
{
inline const std::string signedIn = "<r result=\"true\"><licence value=\"7314159\"/></r>";
inline const std::string mixNamingBothTracks = "<r result=\"true\" trackGlobalID=\"g1\"><tracksToBeRequested>"
                                               "<track trackGlobalID=\"g1\"/><track trackGlobalID=\"g2\"/>"
                                               "</tracksToBeRequested></r>";
inline const std::string nextTrackG2 = "<r result=\"true\" trackGlobalID=\"g2\" uploadComplete=\"false\"/>";
inline const std::string uploadComplete = "<r result=\"true\" uploadComplete=\"true\"/>";
inline const std::string accepted = "<r result=\"true\"/>";
} // namespace publishreplies

// A signed-in user, a library whose tracks are sox-made files with beat files, the editor's mix,
// the progress panel, the mix list and the main component, and the service: the main server for
// the uploads, a second one for sign-in, pause, resume and cancel (a server serves one request at a
// time, and these arrive while the main one reads an upload).
class PublishFixture : public CurrentRepositoryFixture
{
protected:
    static constexpr juce::int32 licence = 7314159; // as publishreplies::signedIn grants it
    static constexpr char userName[] = "dj.anna";
    static constexpr char password[] = "s3cret pass&word";

    PublishFixture();
    ~PublishFixture() override;

    // A track of the given seconds of sox noise with global id, and its beat (".str") file.
    juce::int64 addAudioTrack(const juce::String& name, const juce::String& globalId, double seconds);
    juce::File trackFile(const juce::String& name) const;
    juce::File beatFile(const juce::String& name) const;
    // A clip of the track in the editor's mix, over start ... end seconds.
    void addEditorClip(juce::int64 trackId, double startSeconds, double endSeconds);
    // Tracks "first" (g1) and "second" (g2, 1 s); the editor's mix places first, second, first.
    void makeTwoTrackMix(double firstSeconds = 1.5);
    // Sign-in, the mix reply and the track replies, on the main server.
    void answerPublication(const std::string& mixReply, std::vector<std::string> trackReplies);

    // Each path answers its replies in turn, the last one from then on; an empty list answers "".
    void answer(LoopbackHttpServer& server, std::map<std::string, std::vector<std::string>> replies);
    // The same on the second server, which also grants the sign-in unless replies say otherwise.
    void answerControl(std::map<std::string, std::vector<std::string>> replies);
    std::vector<LoopbackHttpServer::Request> controlRequestsTo(const std::string& path) const;
    // Runs the message loop until done holds, for up to 20 s.
    bool waitFor(const std::function<bool()>& done);
    bool boxShown(const juce::String& title) const;
    // The texts the progress panel was given, in order, without repeats in a row.
    std::vector<juce::String> progressTexts() const;
    int publishLicense() const { return settings::getUserSettings().getIntValue(settings::keys::publishLicense, -1); }
    // Lines of the log holding text; written to a file and counted by grep -c.
    int loggedLinesHolding(const std::string& text) const;
    // The text fields among a multipart request's parts, in order.
    static std::vector<std::pair<std::string, std::string>> fieldsOf(const std::vector<FormPart>& parts);

    RecordingProgressPool pool;
    FakeVantrelleComponent main;
    testing::NiceMock<MockMixListComponent> mixList;
    DocumentHoldingMixSequencer sequencer; // holds the editor's mix
    SharedCapturingLogger log;
    LoopbackHttpServer control;
    WebServiceHarness web; // last: the client, and with it the publication, goes first

private:
    std::shared_ptr<std::mutex> answerLock = std::make_shared<std::mutex>();
};
