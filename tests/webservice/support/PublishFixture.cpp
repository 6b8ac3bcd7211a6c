/*
 * Builds the scene for publication tests: a client with credentials, library tracks made with sox,
 * a mix that uses them, and two loopback servers that answer from scripted lists of replies. The
 * constructor points sign-in, pause, resume and cancel at the control server and leaves the other
 * addresses on the harness's main server. A test then adds tracks and clips, scripts the replies,
 * and reads the outcome back from the recorded requests, boxes, progress texts and log. One mutex
 * guards the reply counters of both servers.
 */
#include "tests/webservice/support/PublishFixture.h"

#include "foundation/files/CacheFiles.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ToolRunner.h"

#include <algorithm>

namespace
{
// The same rate as the "44100" handed to sox, so that clip positions count samples of the
// generated files.
constexpr double sampleRate = 44100.0;
constexpr int analysisCacheKind = 0;
} // namespace

PublishFixture::PublishFixture()
{
    sequencer.document = std::make_unique<MixDocument>("origin");
    auto* holder = VantrelleHolder::getInstance();
    holder->setProgressPoolComponent(&pool);
    holder->setMixListComponent(&mixList);
    holder->setMixSequencerComponent(&sequencer);
    // The harness member has already installed its own logger, so this must come after it for the
    // lines to land in the log that loggedLinesHolding reads.
    juce::Logger::setCurrentLogger(&log);
    web.overrideAddresses({{"SignInUrl", control.address("/SignInUrl")},
                           {"PauseScriptUrl", control.address("/PauseScriptUrl")},
                           {"ResumeScriptUrl", control.address("/ResumeScriptUrl")},
                           {"CancelScriptUrl", control.address("/CancelScriptUrl")}});
    // Creates the client if there is none yet; the pair replaces whatever its constructor read
    // from the settings.
    web.client().setCredentials(userName, password);
    answerControl({});
}

PublishFixture::~PublishFixture()
{
    // The client goes while the pool, mix list and sequencer are still registered, because its
    // destructor drops the publication. The harness deletes the client too, but only after this
    // body has run.
    Communication::deleteInstance();
    auto* holder = VantrelleHolder::getInstance();
    holder->setProgressPoolComponent(nullptr);
    holder->setMixListComponent(nullptr);
    holder->setMixSequencerComponent(nullptr);
}

juce::File PublishFixture::trackFile(const juce::String& name) const
{
    return web.home.getChildFile(name + ".wav");
}

juce::File PublishFixture::beatFile(const juce::String& name) const
{
    return juce::File(getCacheFilePath(analysisCacheKind, trackFile(name).getFullPathName(), 0));
}

// The sox file must exist before its size is read into the track. The beat file's length and
// content both follow from the hash of the name, so a name gives the same length on each run;
// masking with 0xfff keeps the length between 3000 and 7095 bytes, even for a negative hash.
juce::int64 PublishFixture::addAudioTrack(const juce::String& name, const juce::String& globalId, double seconds)
{
    const juce::File file = trackFile(name);
    EXPECT_TRUE(runToolQuietly("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", file.getFullPathName().toStdString(),
                                       "synth", std::to_string(seconds), "whitenoise"}));
    const juce::File beats = beatFile(name);
    EXPECT_TRUE(beats.getParentDirectory().createDirectory());
    makeNoiseFile(beats, 3000 + static_cast<size_t>(name.hashCode() & 0xfff), name.hashCode());
    tl::TrackMd track = makeTrack(name);
    track.location = file.getFullPathName();
    track.file_size = file.getSize();
    track.global_id = globalId;
    return addTrack(track);
}

void PublishFixture::addEditorClip(juce::int64 trackId, double startSeconds, double endSeconds)
{
    // Clips are placed in samples: 1 to 2 seconds becomes 44100 to 88200.
    addClip(*sequencer.document, startSeconds * sampleRate, endSeconds * sampleRate, trackId, "");
}

// Three clips of one second lie end to end over two distinct tracks, so "first" occurs twice in
// the mix but once in the library.
void PublishFixture::makeTwoTrackMix(double firstSeconds)
{
    const juce::int64 first = addAudioTrack("first", "g1", firstSeconds);
    const juce::int64 second = addAudioTrack("second", "g2", 1.0);
    addEditorClip(first, 0, 1);
    addEditorClip(second, 1, 2);
    addEditorClip(first, 2, 3);
}

void PublishFixture::answerPublication(const std::string& mixReply, std::vector<std::string> trackReplies)
{
    // The mix reply is a list of one, so a repeated mix request gets the same answer. Sign-in is
    // not scripted here; the control server answers it.
    answer(web.server, {{"/SendMixScriptUrl", {mixReply}},
                        {"/SendTrackScriptUrl", std::move(trackReplies)}});
}

void PublishFixture::answer(LoopbackHttpServer& server, std::map<std::string, std::vector<std::string>> replies)
{
    // The handler is a non-mutable lambda and could not change a counter captured by value;
    // through the shared pointer it can, and copies of the handler count together.
    auto counts = std::make_shared<std::map<std::string, size_t>>();
    // The lock is captured as a shared pointer, so the handler keeps the mutex alive for as long
    // as it exists itself.
    server.answer([replies = std::move(replies), counts, lock = answerLock](const LoopbackHttpServer::Request& request) {
        const std::lock_guard guard(*lock);
        const auto found = replies.find(request.path);
        if (found == replies.end() || found->second.empty())
            return LoopbackHttpServer::Reply{};
        // With two replies, successive requests get index 0, 1, 1 and so on. The check for an
        // empty list above keeps size() - 1 from wrapping round.
        const size_t index = std::min((*counts)[request.path]++, found->second.size() - 1);
        return LoopbackHttpServer::Reply{200, found->second[index]};
    });
}

void PublishFixture::answerControl(std::map<std::string, std::vector<std::string>> replies)
{
    // emplace leaves an existing entry alone, so a test's own sign-in replies win over this
    // default.
    replies.emplace("/SignInUrl", std::vector<std::string>{publishreplies::signedIn});
    answer(control, std::move(replies));
}

std::vector<LoopbackHttpServer::Request> PublishFixture::controlRequestsTo(const std::string& path) const
{
    return requestsOn(control, path);
}

bool PublishFixture::waitFor(const std::function<bool()>& done)
{
    return runMessagesUntil(done, 20000);
}

bool PublishFixture::boxShown(const juce::String& title) const
{
    const auto shown = web.shownBoxes();
    return std::any_of(shown.begin(), shown.end(), [&title](const auto& box) { return box.title == title; });
}

std::vector<juce::String> PublishFixture::progressTexts() const
{
    // Empty texts are skipped before the comparison, so they do not split a run: "a", "", "a",
    // "b", "a" gives "a", "b", "a".
    std::vector<juce::String> texts;
    for (const auto& update : pool.allUpdates())
        if (update.text.isNotEmpty() && (texts.empty() || texts.back() != update.text))
            texts.push_back(update.text);
    return texts;
}

int PublishFixture::loggedLinesHolding(const std::string& text) const
{
    const juce::File file = web.home.getChildFile("captured.log");
    // An entry that holds line breaks is counted by its separate lines, and a line that holds the
    // text twice counts once.
    EXPECT_TRUE(file.replaceWithText(log.snapshot().joinIntoString("\n") + "\n"));
    // grep -c answers 0 with a failing exit status, which runTool would take for a failure.
    const std::string count = runTool(
        "python3", {"-c",
                    "import subprocess, sys\n"
                    "print(subprocess.run(['grep', '-c', '-F', '--', sys.argv[1], sys.argv[2]],"
                    " capture_output=True, text=True).stdout.strip())",
                    text, file.getFullPathName().toStdString()});
    // Throws if grep printed no number, so a failed count cannot pass for 0.
    return std::stoi(count);
}

std::vector<std::pair<std::string, std::string>> PublishFixture::fieldsOf(const std::vector<FormPart>& parts)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& part : parts)
        if (part.filename.empty())
            fields.emplace_back(part.name, part.text);
    return fields;
}
