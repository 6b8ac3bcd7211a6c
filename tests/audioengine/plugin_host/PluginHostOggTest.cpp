// The program's own modules behind the host: Ogg files made by oggenc and tagged by vorbiscomment.
#include "tests/audioengine/plugin_host/RecordingPluginManager.h"
#include "tests/support/OggFixture.h"
#include "tests/support/TagRecorder.h"

#include "audioengine/plugin_host/SeekableJuceInputStream.h"
#include "plugins/common/ContainerHandle.h"
#include "plugins/common/ITag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace quellor;
using testing::ElementsAre;

namespace
{
const juce::File moduleDir(VANTRELLE_MODULE_DIR);


juce::File homeFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// Opens the file for its tags the way the importer does: an unowned wrapper, a tag sink, release.
std::vector<std::string> readTags(AudioPluginManager& host, const juce::File& file)
{
    // Locals are destroyed in reverse order, so the handle goes first, while the recorder, the
    // reader and the file stream it was opened with still exist.
    juce::FileInputStream input(file);
    SeekableJuceInputStream reader(&input, false);
    TagRecorder recorder;
    ContainerHandle handle;
    // The marker entry tells a refused file apart from one that opens without tags, which would
    // give an empty list.
    if (!host.openContainer(&reader, &handle, &recorder, true))
        return {"not opened"};
    return recorder.tags;
}
} // namespace

TEST(PluginHostOgg, ReportsVorbisCommentsButGivesNoReader)
{
    const juce::File ogg = makeOggVorbisFile(homeFolder(), 1.0, {"ARTIST=Abba", "TITLE=Dancing"});
    ASSERT_TRUE(ogg.existsAsFile());
    AudioPluginManager host(moduleDir);
    EXPECT_THAT(readTags(host, ogg), ElementsAre("3:ARTIST=Abba", "3:TITLE=Dancing"));

    // The stream is passed as a raw pointer and the test keeps no copy, so freeing it is left to
    // the host's side even when no reader results.
    TrackReader track = host.createReaderFor(new juce::FileInputStream(ogg), false);
    EXPECT_EQ(track.reader, nullptr) << "no decoder accepts an Ogg page";
}

TEST(PluginHostOgg, ContainerInfosDescribeTheProgramsContainers)
{
    AudioPluginManager host(moduleDir);
    const std::vector<ContainerInfo> infos = host.getContainerInfos();
    // The name is wrapped in a std::wstring because comparing it directly with the literal would
    // compare addresses, not text.
    const auto ogg = std::find_if(infos.begin(), infos.end(),
                                  [](const ContainerInfo& info) { return std::wstring(info.shortName) == L"OGG"; });
    // This must stop the test on failure, since the iterator is dereferenced next.
    ASSERT_NE(ogg, infos.end());
    // With four extensions the last one has index 3, which is the entry checked below.
    EXPECT_EQ(ogg->extensionCount, 4);
    EXPECT_STREQ(ogg->extensions[3], L"ogg");
}

TEST(PluginHostOgg, HundredOpenCloseCyclesOfTheHostAndItsModulesLeaveNothingBehind)
{
    // Run under the address sanitizer with leak checks (scripts/test --sanitize).
    const juce::File ogg = makeOggVorbisFile(homeFolder(), 0.5, {"ARTIST=Abba"});
    ASSERT_TRUE(ogg.existsAsFile());
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        // The host lives inside the loop, so each cycle loads the modules afresh and lets them go.
        // The track is declared later and is therefore destroyed before the host.
        AudioPluginManager host(moduleDir);
        ASSERT_THAT(readTags(host, ogg), ElementsAre("3:ARTIST=Abba"));
        // This takes the refusal path on purpose: the container recognises the file but no decoder
        // does, so everything acquired on the way has to be released without a reader to own it.
        TrackReader track = host.createReaderFor(new juce::FileInputStream(ogg), true);
        ASSERT_EQ(track.reader, nullptr);
    }
}
