// Loading modules from a folder and the host's three probing passes, over fixture modules.
#include "tests/audioengine/plugin_host/RecordingPluginManager.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/TagRecorder.h"

#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ITag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace quellor;
using testing::ElementsAre;

namespace
{
// The zeros come before the text: bytesOf("first", 3000) gives 3005 bytes with the text at offset
// 3000.
std::vector<std::uint8_t> bytesOf(const std::string& text, std::size_t leadingZeros = 0)
{
    std::vector<std::uint8_t> bytes(leadingZeros, 0);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Keeps the order in which the host lists its containers, so the tests can check load order as
// well as presence.
std::vector<std::wstring> shortNames(AudioPluginManager& host)
{
    std::vector<std::wstring> names;
    for (const ContainerInfo& info : host.getContainerInfos())
        names.emplace_back(info.shortName);
    return names;
}


// Load order is name order: the last-pass container comes first, the first-pass one last.
const std::vector<std::pair<const char*, const char*>> passFixtures = {{"fixture_third.so", "a_third.so"},
                                                                       {"fixture_second.so", "b_second.so"},
                                                                       {"fixture_throws.so", "c_throws.so"},
                                                                       {"fixture_first.so", "d_first.so"}};
} // namespace

TEST(PluginHostLoading, LoadsFilesWithTheSoExtensionInAnyCaseAndSkipsTheRest)
{
    // Each pair names a fixture and the file name it gets in the folder. c.txt and d.so.1 fail on
    // the extension. e.so, f.so and g.so have the right one but add no container to the list.
    const juce::File folder = makeModuleFolder(testModuleDir(), {{"fixture_first.so", "a.so"},
                                                                 {"fixture_second.so", "b.SO"},
                                                                 {"fixture_third.so", "c.txt"},
                                                                 {"fixture_third.so", "d.so.1"},
                                                                 {"fixture_not_a_module.so", "e.so"},
                                                                 {"fixture_noversion.so", "f.so"},
                                                                 {"fixture_decoder.so", "g.so"},
                                                                 {"fixture_third.so", "h.So"}});
    RecordingPluginManager host(folder);
    // The order follows the file names a.so, b.SO and h.So. "third" appears once although three
    // files hold that fixture, so only the copy with a matching extension was loaded.
    EXPECT_THAT(shortNames(host), ElementsAre(L"first", L"second", L"third"));
}

TEST(PluginHostLoading, MissingFolderLoadsNothing)
{
    RecordingPluginManager host(juce::File("/nonexistent/vantrelle"));
    EXPECT_TRUE(host.getContainerInfos().empty());
}

TEST(PluginHostProbe, PassesFollowProbeFlagsNotLoadOrderAndThrowingContainersCountAsRefusals)
{
    RecordingPluginManager host(makeModuleFolder(testModuleDir(), passFixtures));
    struct Case
    {
        // This is the text put into the stream, not a path; the container of the same name is the
        // one that accepts it.
        const char* file;
        std::vector<std::wstring> opens;
    } cases[] = {
        {"first", {L"open throws at 0", L"open first at 0"}},
        {"second", {L"open throws at 0", L"open first at 0", L"open second at 0"}},
        {"third", {L"open throws at 0", L"open first at 0", L"open second at 0", L"open third at 0"}},
    };
    for (const Case& c : cases)
    {
        // One host serves all the cases, so lines recorded for the previous one must go before the
        // next open.
        host.lines.clear();
        MemoryReader reader(bytesOf(c.file));
        ContainerHandle handle;
        EXPECT_TRUE(host.openContainer(&reader, &handle, nullptr, false)) << c.file;
        // The files load as third, second, throws, first, yet the first-pass containers are asked
        // first. Among those, c_throws.so comes before d_first.so, and its exception only moves
        // the probe on to the next container.
        EXPECT_EQ(host.lines, c.opens) << c.file;
    }
}

TEST(PluginHostProbe, TagSinkSkipsContainersOfTheLastPass)
{
    RecordingPluginManager host(makeModuleFolder(testModuleDir(), passFixtures));
    TagRecorder tags;
    MemoryReader third(bytesOf("third"));
    ContainerHandle handle;
    // The same bytes open without a tag sink in the test above. With one, the host stops after the
    // second pass and the "third" container is never asked.
    EXPECT_FALSE(host.openContainer(&third, &handle, &tags, false));
    EXPECT_THAT(host.lines, ElementsAre(L"open throws at 0", L"open first at 0", L"open second at 0"));

    MemoryReader second(bytesOf("second"));
    // The handle from the refused open is used again here, and a container of the second pass
    // still delivers its tags to the sink.
    EXPECT_TRUE(host.openContainer(&second, &handle, &tags, true));
    EXPECT_THAT(tags.tags, ElementsAre("3:NAME=second"));
}

TEST(PluginHostProbe, ZeroFilledStreamsAreRefusedBeforeAnyContainerIsAsked)
{
    RecordingPluginManager host(makeModuleFolder(testModuleDir(), passFixtures));
    ContainerHandle handle;
    // Covers both an empty stream and one of 5000 zeros, which has bytes but nothing to probe.
    for (std::size_t size : {std::size_t(0), std::size_t(5000)})
    {
        MemoryReader zeros(std::vector<std::uint8_t>(size, 0));
        EXPECT_FALSE(host.openContainer(&zeros, &handle, nullptr, true));
    }
    // Checked after both sizes, so the refusal came from the host itself and not from the
    // containers.
    EXPECT_TRUE(host.lines.empty());
}

TEST(PluginHostProbe, LeadingZerosAreSkippedUpTo100000Bytes)
{
    RecordingPluginManager host(makeModuleFolder(testModuleDir(), {{"fixture_first.so", "first.so"}}));
    ContainerHandle handle;
    MemoryReader shortRun(bytesOf("first", 3000));
    EXPECT_TRUE(host.openContainer(&shortRun, &handle, nullptr, true));
    // Skipping stops at 100000, so the container is asked there, finds the remaining 20000 zeros
    // in front of the text and refuses.
    MemoryReader longRun(bytesOf("first", 120000));
    EXPECT_FALSE(host.openContainer(&longRun, &handle, nullptr, true));
    EXPECT_THAT(host.lines, ElementsAre(L"open first at 3000", L"open first at 100000"));
}

TEST(PluginHostProbe, SelfNestingContainerEndsAtTheNestingBoundInsteadOfOverflowingTheStack)
{
    RecordingPluginManager host(makeModuleFolder(testModuleDir(), {{"fixture_nest.so", "nest.so"}}));
    MemoryReader reader(bytesOf("nest"));
    ContainerHandle handle;
    // Opening succeeds because the container accepts the stream; the nesting shows only when its
    // streams are counted below.
    ASSERT_TRUE(host.openContainer(&reader, &handle, nullptr, false));
    EXPECT_EQ(host.getStreamCount(&handle, nullptr), 0);
    // A loose upper limit: it proves that the recursion ended early without tying the test to the
    // exact nesting depth.
    EXPECT_LT(host.lines.size(), 40u);
}

TEST(PluginHostTrack, IntegerDecoderOutputIsScaledByGainOver2To31)
{
    // Both modules are needed: the first supplies the container that opens the stream, the second
    // the decoder for its samples.
    RecordingPluginManager host(makeModuleFolder(
        testModuleDir(), {{"fixture_first.so", "first.so"}, {"fixture_decoder.so", "decoder.so"}}));
    // The length 5 leaves out the literal's terminating null. Passing false makes JUCE read the
    // literal in place instead of copying it, which works because literals live as long as the
    // program.
    TrackReader track = host.createReaderFor(new juce::MemoryInputStream("first", 5, false), false);
    ASSERT_NE(track.reader, nullptr);
    EXPECT_EQ(track.reader->sampleRate, 8000.0);
    EXPECT_EQ(track.reader->numChannels, 2u);
    EXPECT_EQ(track.reader->lengthInSamples, 1000);

    juce::AudioBuffer<float> buffer(2, 64);
    // Fills 64 samples of both channels, starting at frame 10 of the track.
    ASSERT_TRUE(track.reader->read(&buffer, 0, 64, 10, true, true));
    // Dividing by 2^31 maps the 32-bit integer range to -1..1, so 0.5 means that sample times gain
    // came to 2^30. The two checks cover the first frame of one channel and the last of the other.
    EXPECT_FLOAT_EQ(buffer.getSample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(buffer.getSample(1, 63), 0.5f);
}

TEST(PluginHostTrack, StreamWithoutAcceptingDecoderGivesNoReader)
{
    // The same container as in the test above but without the decoder module, so the stream can be
    // opened and still has nothing to decode it.
    RecordingPluginManager host(makeModuleFolder(testModuleDir(), {{"fixture_first.so", "first.so"}}));
    TrackReader track = host.createReaderFor(new juce::MemoryInputStream("first", 5, false), false);
    EXPECT_EQ(track.reader, nullptr);
    // The stream member is null too, so a caller gets either a usable track or nothing to clean
    // up.
    EXPECT_EQ(track.stream, nullptr);
}
