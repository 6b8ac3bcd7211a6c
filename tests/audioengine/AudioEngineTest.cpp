/*
 * Hangs two streams under a mixer and the mixer under an engine, then checks how the tree is
 * searched, how it reports changes and how parents are set. Lookup follows names separated by
 * slashes, starting below the engine or below a process given as second argument. A counter
 * connected to the engine's structure signal shows how often a change is announced, including
 * changes made deeper in the tree.
 */
#include "audioengine/graph/AudioEngine.h"
#include "audioengine/processes/AudioProcessMixer.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::ConstantProcess;

namespace
{
// The tree the output manager builds: Main / Mixer / {MixStream, PlayerStream}.
class AudioEngineTest : public ::testing::Test
{
protected:
    AudioEngineTest()
    {
        engine.addProcess(mixer);
        mixer->addProcess(mixStream);
        mixer->addProcess(playerStream);
        // Connected after the tree is built, so the three attachments above are not counted and
        // tests start from 0.
        engine.structureChangedSignal.connect([this] { ++signals; });
    }

    AudioEngine engine;
    AudioProcessMixer* mixer = new AudioProcessMixer("Mixer");
    StreamedAudioProcess* mixStream = new StreamedAudioProcess("MixStream");
    StreamedAudioProcess* playerStream = new StreamedAudioProcess("PlayerStream");
    int signals = 0;
};
} // namespace

TEST_F(AudioEngineTest, PathLookupFindsNestedProcesses)
{
    EXPECT_EQ(engine.findProcess("Mixer/MixStream"), mixStream);
    EXPECT_EQ(engine.findProcess("Mixer/PlayerStream"), playerStream);
    EXPECT_EQ(engine.findProcess("Mixer"), mixer);
    // With a start process given, the path is relative to it and leaves out its name.
    EXPECT_EQ(engine.findProcess("PlayerStream", mixer), playerStream);
    EXPECT_EQ(engine.findProcess("mixer/MixStream"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(engine.findProcess("Mixer/Nothing"), nullptr);
    EXPECT_EQ(engine.findProcess("Mixer/MixStream/Deeper"), nullptr);
}

TEST_F(AudioEngineTest, EveryAttachAndDetachFiresTheStructureSignalOnce)
{
    auto* echo = new ConstantProcess("Echo");
    mixStream->addProcess(echo);
    EXPECT_EQ(signals, 1);
    mixStream->addProcess(echo);
    EXPECT_EQ(signals, 1) << "adding twice changes nothing";
    auto* crush = new ConstantProcess("Crush");
    mixStream->insertProcessBefore(crush, echo);
    EXPECT_EQ(signals, 2);
    // With false the process is only detached and still belongs to the caller, hence the delete
    // below. It also leaves echo as the sole child for the clear that follows.
    mixStream->removeProcess(crush, false);
    EXPECT_EQ(signals, 3);
    delete crush;
    mixStream->clearProcesses(true);
    EXPECT_EQ(signals, 4);
}

TEST_F(AudioEngineTest, EngineIsTheChainMain)
{
    EXPECT_STREQ(engine.getName(), "Main");
    EXPECT_EQ(engine.getTypeCode(), 0x7873746Du);
    // The engine is itself the root of the tree, with no separate root process in between.
    EXPECT_EQ(mixer->getParent(), &engine);
    EXPECT_EQ(mixStream->getParent(), mixer);
}
