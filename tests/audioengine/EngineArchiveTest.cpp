/*
 * Saves a small process tree, loads it into another root and compares the two as flat lists of
 * text. The same round trip runs through narrow XML, wide XML and binary archives, with the
 * functions that open writer and reader passed in as arguments. Parent pointers are set in a
 * separate call after loading.
 */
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
    // One process is bypassed and the others are not, so a lost or misplaced bypass flag changes
    // the description.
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
    // The cast gives null for a process that cannot hold children, which ends the recursion there.
    if (auto* container = dynamic_cast<AudioProcessContainer*>(process))
    {
        AudioProcess* child = nullptr;
        // getProcess() returns false past the last child, so no count is needed.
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

// Writes `original` through the writer that `openWriter` opens and reads it back into `copy`;
// returns what was written.
template <class Stream, class OpenWriter, class OpenReader>
auto roundTrip(StreamedAudioProcess& original, StreamedAudioProcess& copy, OpenWriter openWriter,
               OpenReader openReader)
{
    Stream stream;
    {
        // The writer has to be destroyed before the text is taken, because a Boost XML archive
        // writes its closing tags in its destructor.
        auto writer = openWriter(stream, 0);
        writer << boost::serialization::make_nvp("Graph", original);
    }
    const auto written = stream.str();
    auto reader = openReader(stream, 0);
    // The name must be the one used for writing, since XML archives store it as the element's tag.
    reader >> boost::serialization::make_nvp("Graph", copy);
    return written;
}
} // namespace

TEST(EngineArchive, GraphSurvivesARoundTripThroughEveryArchiveKind)
{
    StreamedAudioProcess original("Main");
    buildGraph(original);

    StreamedAudioProcess fromXml("other");
    // This child and the root's name must both be gone after loading. If loading only appended,
    // the description would have an extra entry and the comparison would fail.
    fromXml.addProcess(new StreamedAudioProcess("replaced"));
    const std::string xml = roundTrip<std::stringstream>(original, fromXml, archiving::openNarrowXmlWriter,
                                                         archiving::openNarrowXmlReader);
    // Children are saved through base pointers, so the archive records the class under its
    // registered name, and the reader needs that to create the right type.
    EXPECT_NE(xml.find("class_name=\"Mixer\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Name>PlayerVol</Name>"), std::string::npos);
    EXPECT_EQ(describe(fromXml), describe(original));

    StreamedAudioProcess fromWide("other");
    roundTrip<std::wstringstream>(original, fromWide, archiving::openWideXmlWriter, archiving::openWideXmlReader);
    EXPECT_EQ(describe(fromWide), describe(original));

    // The string stream serves as a plain byte store here; its contents are not text.
    StreamedAudioProcess fromBinary("other");
    roundTrip<std::stringstream>(original, fromBinary, archiving::openBinaryWriter, archiving::openBinaryReader);
    EXPECT_EQ(describe(fromBinary), describe(original));
}

TEST(EngineArchive, LoadedChildrenGetParentsThroughSetParentOfProcesses)
{
    StreamedAudioProcess original("Main");
    buildGraph(original);
    StreamedAudioProcess loaded("other");
    roundTrip<std::stringstream>(original, loaded, archiving::openBinaryWriter, archiving::openBinaryReader);
    // The call is made on the new root, so the mixer must point to loaded and not to the tree it
    // was written from. It comes after loading because the children do not exist before.
    loaded.setParentOfProcesses(&loaded);
    AudioProcess* mixer = nullptr;
    ASSERT_TRUE(loaded.getProcess(0, &mixer));
    EXPECT_EQ(mixer->getParent(), &loaded);
}

