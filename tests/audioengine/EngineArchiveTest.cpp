#include "audioengine/archive/EngineArchive.h"
#include "foundation/serialization/Archives.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace vexolin::audioengine;

namespace
{
// Main / Mixer(bypassed) / {Stream "MixStream" / Volume "Vol", Volume "PlayerVol"}
void buildGraph(StreamedAudioProcess& root)
{
    auto* mixer = new AudioProcessMixer("Mixer");
    mixer->setBypassed(true);
    auto* stream = new StreamedAudioProcess("MixStream");
    stream->addProcess(new VolumeAudioProcess("Vol", -100.0f, 0.0f));
    mixer->addProcess(stream);
    mixer->addProcess(new VolumeAudioProcess("PlayerVol", -100.0f, 0.0f));
    root.addProcess(mixer);
}

// "name:code:bypassed" of every process, depth first.
void describe(AudioProcess* process, std::vector<std::string>& out)
{
    out.push_back(std::string(process->getName()) + ":" + std::to_string(process->getTypeCode()) + ":" +
                  (process->isBypassed() ? "1" : "0"));
    if (auto* container = dynamic_cast<AudioProcessContainer*>(process))
    {
        AudioProcess* child = nullptr;
        for (int i = 0; container->getProcess(i, &child); ++i)
            describe(child, out);
    }
}

std::vector<std::string> describe(StreamedAudioProcess& root)
{
    std::vector<std::string> out;
    describe(&root, out);
    return out;
}
} // namespace

TEST(EngineArchive, GraphSurvivesARoundTripThroughEveryArchiveKind)
{
    StreamedAudioProcess original("Main");
    buildGraph(original);

    std::stringstream narrow;
    {
        auto writer = archiving::openNarrowXmlWriter(narrow, 0);
        writer << boost::serialization::make_nvp("Graph", original);
    }
    EXPECT_NE(narrow.str().find("class_name=\"Mixer\""), std::string::npos) << narrow.str();
    EXPECT_NE(narrow.str().find("<Name>PlayerVol</Name>"), std::string::npos);

    StreamedAudioProcess fromXml("other");
    fromXml.addProcess(new StreamedAudioProcess("replaced"));
    {
        auto reader = archiving::openNarrowXmlReader(narrow, 0);
        reader >> boost::serialization::make_nvp("Graph", fromXml);
    }
    EXPECT_EQ(describe(fromXml), describe(original));

    std::wstringstream wide;
    {
        auto writer = archiving::openWideXmlWriter(wide, 0);
        writer << boost::serialization::make_nvp("Graph", original);
    }
    StreamedAudioProcess fromWide("other");
    {
        auto reader = archiving::openWideXmlReader(wide, 0);
        reader >> boost::serialization::make_nvp("Graph", fromWide);
    }
    EXPECT_EQ(describe(fromWide), describe(original));

    std::stringstream binary;
    {
        auto writer = archiving::openBinaryWriter(binary, 0);
        writer << original;
    }
    StreamedAudioProcess fromBinary("other");
    {
        auto reader = archiving::openBinaryReader(binary, 0);
        reader >> fromBinary;
    }
    EXPECT_EQ(describe(fromBinary), describe(original));
}

TEST(EngineArchive, LoadedChildrenGetParentsThroughSetParentOfProcesses)
{
    StreamedAudioProcess original("Main");
    buildGraph(original);
    std::stringstream binary;
    {
        auto writer = archiving::openBinaryWriter(binary, 0);
        writer << original;
    }
    StreamedAudioProcess loaded("other");
    auto reader = archiving::openBinaryReader(binary, 0);
    reader >> loaded;
    loaded.setParentOfProcesses(&loaded);
    AudioProcess* mixer = nullptr;
    ASSERT_TRUE(loaded.getProcess(0, &mixer));
    EXPECT_EQ(mixer->getParent(), &loaded);
}
