// Tagged MPEG audio and MPEG-4 files through the real host and modules: tags-only opens, the
// audio between the tags decoded like the untagged stream, and nesting that stays bounded.
#include "tests/audioengine/plugin_host/RecordingPluginManager.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/ToolRunner.h"

#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "plugins/common/ContainerHandle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quellor;

namespace
{
const juce::File moduleDir(VANTRELLE_MODULE_DIR);

juce::File homeFile(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}

std::string pathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// One second of a tone encoded by lame: the bare stream, and a copy tagged in front and behind.
juce::File makeMp3(const char* name)
{
    const juce::File wav = homeFile("tone.wav");
    const juce::File mp3 = homeFile(name);
    runTool("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", pathOf(wav), "synth", "1", "sine", "440"});
    runTool("lame", {"--quiet", "-b", "128", pathOf(wav), pathOf(mp3)});
    return mp3;
}

juce::File makeTaggedCopy(const juce::File& bare)
{
    const juce::File tagged = homeFile("tagged.mp3");
    bare.copyFileTo(tagged);
    runTool("id3v2", {"-2", "-t", "Title", "-a", "Artist", pathOf(tagged)});
    runTool("id3v2", {"-1", "-t", "Title", "-T", "3", pathOf(tagged)});
    return tagged;
}

// The importer's way in: an unowned wrapper and a tag sink.
bool openForTags(AudioPluginManager& host, const juce::File& file)
{
    juce::FileInputStream input(file);
    SeekableJuceInputStream reader(&input, false);
    TagRecorder recorder;
    ContainerHandle handle;
    return host.openContainer(&reader, &handle, &recorder, true);
}
} // namespace

TEST(PluginHostTagged, TagsOnlyOpenOfATaggedFileReportsAndOpensNothing)
{
    AudioPluginManager host(moduleDir);
    const juce::File tagged = makeTaggedCopy(makeMp3("bare.mp3"));
    EXPECT_FALSE(openForTags(host, tagged)) << "the tagged audio container never yields an instance to a tags-only open";
}

TEST(PluginHostTagged, DecodedAudioOfATaggedFileEqualsTheUntaggedFiles)
{
    const juce::File bare = makeMp3("bare.mp3");
    const DecodedAudio untagged = decodeThroughHost(bare);
    ASSERT_TRUE(untagged.opened);
    const DecodedAudio tagged = decodeThroughHost(makeTaggedCopy(bare));
    ASSERT_TRUE(tagged.opened);
    EXPECT_EQ(tagged.lengthInFrames, untagged.lengthInFrames);
    EXPECT_EQ(tagged.interleaved, untagged.interleaved);
}

TEST(PluginHostTagged, FortyStackedId3v2TagsOpenWithoutUnboundedNesting)
{
    // Each tag is a minimal version 2.3 tag with one title frame.
    std::string stacked;
    for (int i = 0; i < 40; ++i)
        stacked += std::string("ID3\x03\0\0\0\0\0\x0C", 10) + std::string("TIT2\0\0\0\x02\0\0\0T", 12);
    const juce::File bare = makeMp3("bare.mp3");
    juce::MemoryBlock audio;
    bare.loadFileAsData(audio);
    const juce::File file = homeFile("stacked.mp3");
    file.replaceWithData(stacked.data(), stacked.size());
    file.appendData(audio.getData(), audio.getSize());
    // However deep the tags nest before the host's bound stops them, the audio behind them is found.
    const DecodedAudio decoded = decodeThroughHost(file);
    ASSERT_TRUE(decoded.opened);
    const DecodedAudio untagged = decodeThroughHost(bare);
    EXPECT_EQ(decoded.lengthInFrames, untagged.lengthInFrames);
    EXPECT_EQ(decoded.interleaved, untagged.interleaved);
}

TEST(PluginHostTagged, Mpeg4FileReportsItsMetadataButGivesNoReader)
{
    const juce::File m4a = homeFile("tone.m4a");
    runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", "-metadata",
                       "title=Song", pathOf(m4a)});
    AudioPluginManager host(moduleDir);
    ASSERT_TRUE(openForTags(host, m4a));
    TrackReader track = host.createReaderFor(new juce::FileInputStream(m4a), false);
    EXPECT_EQ(track.reader, nullptr) << "no decoder accepts an MPEG-4 sample entry";
}
