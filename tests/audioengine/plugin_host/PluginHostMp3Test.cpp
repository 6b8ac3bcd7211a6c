// Bare MPEG audio frame streams made by lame, opened through the host and the program's modules.
#include "tests/audioengine/plugin_host/RecordingPluginManager.h"
#include "tests/audioengine/support/HostDecode.h"
#include "tests/support/MpegFixture.h"
#include "tests/support/TagRecorder.h"

#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "plugins/common/ContainerHandle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quellor;

namespace
{
const juce::File moduleDir(VANTRELLE_MODULE_DIR);

std::wstring shortName(ContainerPlugin* plugin)
{
    ContainerInfo info{};
    plugin->getInfo(&info);
    return info.shortName;
}
} // namespace

TEST(PluginHostMp3, AFrameStreamIsOpenedByTheMp3ContainerInTheLastPass)
{
    const juce::File file = encodeWithLame({"-V", "2"}, 3.0);
    ASSERT_TRUE(file.existsAsFile());
    AudioPluginManager host(moduleDir);
    juce::FileInputStream input(file);
    SeekableJuceInputStream reader(&input, false);

    ContainerHandle handle;
    ASSERT_TRUE(host.openContainer(&reader, &handle, nullptr, true));
    EXPECT_EQ(shortName(handle.plugin), L"MP3");
    EXPECT_EQ(host.getStreamCount(&handle, nullptr), 1);
    int result = 0;
    while ((result = host.prepareStream(&handle, false)) == 0)
    {
    }
    EXPECT_EQ(result, 1);
    StreamFormat format{};
    handle.plugin->getFormat(handle.instance, &format);
    EXPECT_EQ(format.frameCount, mpg123FrameCount(file, 2));
    EXPECT_EQ(format.sampleRate, 44100.0f);

    TagRecorder tags;
    ContainerHandle forTags;
    EXPECT_FALSE(host.openContainer(&reader, &forTags, &tags, true)) << "a bare stream has no tags to import";
}

// The samples themselves belong to the MPEG audio decoder; the container decides how many there
// are and where each packet starts, which a decode from the start and one after a seek show.
TEST(PluginHostMp3, DecodesAsManyFramesAsMpg123AndTheSameAfterASeek)
{
    const juce::File file = encodeWithLame({"-b", "128", "--resample", "48"}, 3.0);
    ASSERT_TRUE(file.existsAsFile());
    const DecodedAudio whole = decodeThroughHost(file);
    ASSERT_TRUE(whole.opened);
    const std::vector<float> reference = referenceFloats(
        "mpg123", {"-q", "--no-gapless", "--stereo", "-e", "f32", "-s", file.getFullPathName().toStdString()});
    EXPECT_EQ(whole.lengthInFrames * 2, std::int64_t(reference.size()));
    ASSERT_EQ(whole.interleaved.size(), reference.size());

    const DecodedAudio slice = decodeThroughHost(file, 100000, 20000);
    ASSERT_EQ(slice.interleaved.size(), 40000u);
    double error = 0;
    for (std::size_t i = 0; i < slice.interleaved.size(); ++i)
        error = std::max(error, double(std::abs(slice.interleaved[i] - whole.interleaved[200000 + i])));
    EXPECT_LT(error, 1e-4);
}
