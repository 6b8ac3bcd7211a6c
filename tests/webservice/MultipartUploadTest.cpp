/*
 * Runs real uploads against an HTTP server inside the test process and compares what arrived with
 * what was sent. The fixture wires one uploader to recorders for progress, stack log lines and the
 * JUCE log, so a test calls startUpload and then inspects the server and the recorders. Aborts
 * come either before the call or from a helper thread while startUpload blocks the test's own
 * thread. The final test stands outside the fixture, because it needs two servers and uploaders
 * that are created and destroyed while another request is in flight.
 */
#include "tests/support/CapturingLogger.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingProgressPool.h"
#include "tests/webservice/support/MultipartParts.h"
#include "tests/webservice/support/RecordingStackLog.h"
#include "webservice/errors/WebServiceExceptions.h"
#include "webservice/requests/WebRequest.h"
#include "webservice/upload/MultipartUploader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <thread>

namespace
{
constexpr int progressTab = 7;

class MultipartUpload : public testing::Test
{
protected:
    MultipartUpload()
    {
        // The logger is a process-wide pointer to a member of this fixture. The destructor resets
        // it before the members are destroyed, so later log calls cannot reach a dead object.
        juce::Logger::setCurrentLogger(&log);
        uploader.setProgressTab(&pool, progressTab);
        server.answerWith("<r result=\"true\"/>");
    }
    ~MultipartUpload() override { juce::Logger::setCurrentLogger(nullptr); }

    // Collects the update values in the order they were recorded. On the way it checks that each
    // update names the tab given to setProgressTab and carries no text, so a test that calls this
    // checks those two rules as well.
    std::vector<double> progressValues() const
    {
        std::vector<double> values;
        for (const auto& update : pool.allUpdates())
        {
            EXPECT_EQ(update.id, progressTab);
            EXPECT_EQ(update.text, "");
            values.push_back(update.value);
        }
        return values;
    }

    // Sets the abort flag from another thread once `ready` holds, polling for up to ten seconds.
    std::thread abortWhen(std::function<bool()> ready)
    {
        // The lambda copies `ready`, but whatever `ready` itself captured by reference must
        // outlive the thread. Abort is called after the loop however it ended, so it also comes
        // when the condition never held. The caller has to join the returned thread, since
        // destroying a joinable std::thread terminates the program.
        return std::thread([this, ready] {
            for (int tries = 0; tries < 1000 && !ready(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            uploader.abort();
        });
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    LoopbackHttpServer server;
    CapturingLogger log;
    RecordingStackLog stackLog;
    RecordingProgressPool pool;
    // Declared after the recorders it reports to, so it is constructed after them and destroyed
    // before them.
    MultipartUploader uploader{stackLog};
};

MATCHER(IsAFraction, "is a number from 0 to 1")
{
    // NaN and the infinities fail too, so a share worked out as 0 / 0 would not pass as progress.
    return std::isfinite(arg) && arg >= 0.0 && arg <= 1.0;
}
} // namespace

TEST_F(MultipartUpload, FieldsGoInNameOrderThenTheStreamedFiles)
{
    const auto track = makeNoiseFile(folder.getChildFile("My Track 01.mp3"), 300000, 1);
    const auto beats = makeNoiseFile(folder.getChildFile("beats.str"), 4000, 2);
    // The fields are passed as username, license, trackGlobalID, checksum, but are expected sorted
    // by name: checksum, license, trackGlobalID, username.
    const auto reply = uploader.startUpload(server.address("/SendTrackScriptUrl"),
                                            {{"username", "dj.anna"}, {"license", "42"}, {"trackGlobalID", "ab12"},
                                             {"checksum", "c0ffee"}},
                                            track, "track", beats, "beatsVector");
    EXPECT_EQ(reply, "<r result=\"true\"/>");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_THAT(requests[0].headers.at("content-type"), testing::StartsWith("multipart/form-data; boundary="));
    const auto parts = multipartParts(requests[0]);
    // Four fields and two files make six. This has to be an ASSERT, because the lines below index
    // up to parts[5].
    ASSERT_EQ(parts.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> fields{
        {"checksum", "c0ffee"}, {"license", "42"}, {"trackGlobalID", "ab12"}, {"username", "dj.anna"}};
    for (size_t index = 0; index < fields.size(); ++index)
    {
        EXPECT_EQ(parts[index].name, fields[index].first);
        EXPECT_EQ(parts[index].text, fields[index].second);
        EXPECT_EQ(parts[index].filename, "");
    }
    EXPECT_EQ(parts[4].name, "track");
    EXPECT_EQ(parts[4].filename, "My Track 01.mp3");
    // Comparing digests shows that all 300000 bytes arrived unchanged without printing binary data
    // when the check fails.
    EXPECT_EQ(parts[4].md5, md5sumOf(track));
    EXPECT_EQ(parts[5].name, "beatsVector");
    EXPECT_EQ(parts[5].filename, "beats.str");
    EXPECT_EQ(parts[5].md5, md5sumOf(beats));

    const auto progress = progressValues();
    ASSERT_FALSE(progress.empty());
    EXPECT_THAT(progress, testing::Each(IsAFraction()));
    // Repeated values are allowed here; only a step backwards fails. One rising sequence covers
    // both files, so progress must not start again from 0 at the second.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(stackLog.holds("Curl OK"));
    EXPECT_TRUE(stackLog.holds("Setting up curl for Win32 for 2nd file"));
}

TEST_F(MultipartUpload, ARequestWithoutFilesSendsOnlyFieldsAndReportsNoProgress)
{
    EXPECT_EQ(uploader.startUpload(server.address("/ResumeScriptUrl"), {{"username", "dj.anna"}, {"license", "42"}}, {}, {}),
              "<r result=\"true\"/>");
    const auto parts = multipartParts(server.requests().at(0));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "license");
    EXPECT_EQ(parts[1].name, "username");
    // With no file there is nothing to measure, so the progress tab must stay untouched even
    // though one was set.
    EXPECT_TRUE(pool.allUpdates().empty());
    EXPECT_FALSE(stackLog.holds("Entering startUpload"));
}

TEST_F(MultipartUpload, AnEmptyFileIsSentAndReportsItsEndAtOnce)
{
    const auto empty = folder.getChildFile("empty.mp3");
    ASSERT_TRUE(empty.replaceWithText(""));
    // The arguments for a second file are left out, so one field and one file give two parts.
    uploader.startUpload(server.address("/SendMixScriptUrl"), {{"username", "dj.anna"}}, empty, "mixDocument");
    const auto parts = multipartParts(server.requests().at(0));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].filename, "empty.mp3");
    EXPECT_EQ(parts[1].length, 0u);
    const auto progress = progressValues();
    ASSERT_FALSE(progress.empty());
    // With a length of zero there is no share to compute, so even the first update must already be
    // the end value, 1.0.
    EXPECT_EQ(progress.front(), 1.0);
    EXPECT_THAT(progress, testing::Each(IsAFraction()));
}

TEST_F(MultipartUpload, AFileThatIsNotThereSendsNothing)
{
    const auto track = makeNoiseFile(folder.getChildFile("track.mp3"), 10, 3);
    const auto gone = folder.getChildFile("gone.str");
    const auto aFolder = folder.getChildFile("folder.mp3");
    ASSERT_TRUE(aFolder.createDirectory());
    // The cases are a missing first file, a folder where a file is expected, and a good first file
    // with a missing second one.
    const std::vector<std::pair<juce::File, juce::File>> cases{{gone, {}}, {aFolder, {}}, {track, gone}};
    for (const auto& [first, second] : cases)
    {
        // Picks the file that the messages must name: in the third case the first file is the good
        // `track`, so the second is the one at fault.
        const auto& missing = first == track ? second : first;
        try
        {
            uploader.startUpload(server.address("/SendTrackScriptUrl"), {{"username", "dj.anna"}}, first, "track", second,
                                 "beatsVector");
            ADD_FAILURE() << "no exception for " << missing.getFullPathName();
        }
        catch (const CouldNotUploadFileErrorException& failure)
        {
            // The exception text goes on with a bracket after "file", while the log line checked
            // below has a colon and the path there.
            EXPECT_THAT(failure.what(), testing::StartsWith("Upload error cant load file("));
        }
        EXPECT_TRUE(stackLog.holds("Could not find file: " + missing.getFullPathName()));
        EXPECT_TRUE(log.lines.joinIntoString("\n").contains("Upload error cant load file:" + missing.getFullPathName()));
    }
    // This also covers the third case: both files are checked before anything is sent, so a good
    // first file does not go out alone.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MultipartUpload, ARefusedConnectionThrowsTheLibrarysText)
{
    server.stop();
    try
    {
        uploader.startUpload(server.address("/ResumeScriptUrl"), {{"username", "dj.anna"}}, {}, {});
        ADD_FAILURE() << "no exception";
    }
    catch (const CouldNotUploadFileErrorException& failure)
    {
        // The expected text is taken from libcurl itself, so the test does not depend on the
        // wording of the installed version.
        EXPECT_THAT(failure.what(), testing::StartsWith(std::string(curl_easy_strerror(CURLE_COULDNT_CONNECT)) + "("));
    }
    EXPECT_TRUE(stackLog.holds(curl_easy_strerror(CURLE_COULDNT_CONNECT)));
}

TEST_F(MultipartUpload, AnAbortBeforeTheStartGivesAnEmptyReply)
{
    const auto track = makeNoiseFile(folder.getChildFile("track.mp3"), 100000, 4);
    // One abort has to stop both uploads of the loop, so the flag is set before startUpload and
    // must survive the first aborted call.
    uploader.abort();
    // The default juce::File stands for no file, so the abort is tried both with a file part and
    // with fields alone.
    for (const auto& file : {track, juce::File()})
    {
        EXPECT_EQ(uploader.startUpload(server.address("/SendTrackScriptUrl"), {{"username", "dj.anna"}}, file, "track"), "")
            << file.getFullPathName();
    }
    EXPECT_TRUE(stackLog.holds("Curl READFUNC_ABORT"));
    // One flush for each of the two aborted calls.
    EXPECT_EQ(stackLog.flushCount(), 2);
}

TEST_F(MultipartUpload, AnAbortEndsATransferThatTheServerReadsSlowly)
{
    // 24 << 20 is 25,165,824 bytes. The last checks compare with this length to show that the
    // transfer broke off partway.
    constexpr size_t length = 24 << 20;
    const auto track = makeNoiseFile(folder.getChildFile("long.mp3"), length, 5);
    server.readBodies(64 << 10, 20, false);
    // Waiting for a value above 0 puts the abort after file data has begun to move. The empty
    // check comes first because back() on an empty list is undefined.
    auto aborter = abortWhen([this] { return !pool.allUpdates().empty() && pool.allUpdates().back().value > 0.0; });
    const auto reply = uploader.startUpload(server.address("/SendTrackScriptUrl"), {{"username", "dj.anna"}}, track, "track");
    // Joined before the assertions, so the thread is finished with the fixture whichever of them
    // fails.
    aborter.join();
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(stackLog.holds("Curl READFUNC_ABORT"));
    EXPECT_LT(progressValues().back(), 1.0);
    for (const auto& request : server.requests())
        EXPECT_LT(request.bodyLength, length);
}

// Without files a request used to run without the progress hook, so nothing could end it early.
TEST_F(MultipartUpload, AnAbortEndsAFilelessRequestThatTheServerStalls)
{
    // The server holds its answer for three seconds; the abort comes once the request is in.
    server.answer([](const LoopbackHttpServer::Request&) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return LoopbackHttpServer::Reply{200, "<r result=\"true\"/>"};
    });
    // The condition looks at the server, because a request without files gives no progress updates
    // to wait for.
    auto aborter = abortWhen([this] { return !server.requests().empty(); });
    const auto reply = uploader.startUpload(server.address("/ResumeScriptUrl"), {{"username", "dj.anna"}}, {}, {});
    aborter.join();
    // The server would have answered with a valid body, so an empty reply shows that the abort
    // won.
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(pool.allUpdates().empty());
}

TEST_F(MultipartUpload, TheReplyIsReadAsUtf8UpToItsFirstZeroByte)
{
    // C3 A9 is é in UTF-8. A lone E9 is not valid UTF-8, so it is read as the single character
    // U+00E9, which is the same é. The third case needs the explicit length 5, since a std::string
    // built from the bare literal would already end at "ab".
    const std::vector<std::pair<std::string, juce::String>> cases{
        {"<r>\xc3\xa9</r>", juce::String::fromUTF8("<r>\xc3\xa9</r>")},
        {"caf\xe9", juce::String::fromUTF8("caf\xc3\xa9")}, // no UTF-8: one character per byte
        {std::string("ab\0cd", 5), "ab"},
        {"", ""},
    };
    for (const auto& [sent, expected] : cases)
    {
        server.answerWith(sent);
        EXPECT_EQ(uploader.startUpload(server.address("/ResumeScriptUrl"), {{"username", "dj.anna"}}, {}, {}), expected)
            << sent;
    }
}

// Uploaders leave the HTTP library's process-wide state alone: a JUCE request on another thread,
// which uses the same library, carries on while they come and go.
TEST(UploadersBesideJuceRequestThreads, AJuceRequestOutlivesUploadersThatComeAndGo)
{
    LoopbackHttpServer slowServer, uploadServer;
    std::atomic<bool> requestArrived{false};
    slowServer.answer([&requestArrived](const LoopbackHttpServer::Request&) {
        requestArrived = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return LoopbackHttpServer::Reply{200, "<version>2.0.2.20000</version>"};
    });
    uploadServer.answerWith("<r result=\"true\"/>");
    // Written by the requester thread and read only after join(), which orders the two accesses,
    // so no lock is needed.
    std::optional<juce::String> juceReply;
    std::thread requester([&] { juceReply = web::get(juce::URL(slowServer.address("/CheckVersionUrl"))); });
    // Uploaders may start only once the slow request has reached its server; otherwise they could
    // be gone before it was under way.
    while (!requestArrived)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    RecordingStackLog stackLog;
    // Each pass destroys its uploader at the closing brace, so both creation and destruction
    // happen twice, meant to fall within the 1500 ms that the slow reply takes.
    for (int uploaderCount = 0; uploaderCount < 2; ++uploaderCount)
    {
        MultipartUploader uploader(stackLog);
        EXPECT_EQ(uploader.startUpload(uploadServer.address("/ResumeScriptUrl"), {{"username", "dj.anna"}}, {}, {}),
                  "<r result=\"true\"/>");
    }
    requester.join();
    ASSERT_TRUE(juceReply.has_value());
    EXPECT_EQ(*juceReply, "<version>2.0.2.20000</version>");
}
