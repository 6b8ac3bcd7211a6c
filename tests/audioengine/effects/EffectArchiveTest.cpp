/*
 * Saves a chain of effects with Boost.Serialization and checks the result in two ways: by loading
 * it into a second chain and comparing descriptions, and by asking xmllint for single elements of
 * the XML text. buildChain supplies the sample chain for both. Each archive lives in a scope of
 * its own, because it has to be closed before its stream is used further.
 */
#include "FakeClip.h"

#include "audioengine/archive/EffectArchive.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/serialization/ArchiveFlags.h"
#include "tests/support/ArchiveKinds.h"
#include "tests/support/ToolRunner.h"

#include <boost/serialization/nvp.hpp>

#include <bit>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <vector>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::FakeClip;

namespace
{
// A chain holding one of each effect, the reverb switched off so that its switch shows.
void buildChain(StreamedAudioProcess& chain)
{
    chain.addProcess(new FilterAudioProcess("Filter"));
    chain.addProcess(new PeqAudioProcess("Wah"));
    chain.addProcess(new CrushAudioProcess("Crush"));
    auto* reverb = new FxAudioProcess("Reverb");
    reverb->setActive(false);
    chain.addProcess(reverb);
    chain.addProcess(new EqAudioProcess("EQ", -100.0f, 6.0f));
    // A roll that took 120 BPM from its clip, switched off, and a gate.
    static FakeClip clip(120.0f, 1.0, 0);
    auto* roll = new DelayAudioProcess("Roll");
    roll->setModeRoll();
    // The clip is static because the roll stays in the chain after this function returns. It has
    // to be set before prepare, where the roll can take over its tempo.
    roll->setContext(&clip);
    roll->prepare(64, true);
    roll->wetDry.setRealValue(50.0f);
    roll->setActive(false);
    chain.addProcess(roll);
    chain.addProcess(new TransAudioProcess("Trans"));
}

// "name:type code:active" of every effect in the chain, in order.
std::vector<std::string> describe(StreamedAudioProcess& chain)
{
    std::vector<std::string> out;
    AudioProcess* child = nullptr;
    for (int i = 0; chain.getProcess(i, &child); ++i)
    {
        // An effect without this interface has no switch to ask and counts as on.
        const auto* serial = dynamic_cast<SerialAudioInterface*>(child);
        out.push_back(std::string(child->getName()) + ":" + std::to_string(child->getTypeCode()) + ":" +
                      (serial != nullptr && !serial->isActive() ? "off" : "on"));
    }
    return out;
}

std::string narrowXml(StreamedAudioProcess& chain, unsigned int flags)
{
    NarrowXmlKind::Stream stream;
    {
        // The XML archive writes its closing tag when destroyed, so the text is complete only
        // after this scope.
        auto writer = NarrowXmlKind::openWriter(stream, flags);
        writer << boost::serialization::make_nvp("Chain", chain);
    }
    return stream.str();
}

// What xmllint finds at `xpath` in the text, one match per line.
std::string xpath(const std::string& xml, const std::string& expression)
{
    // The file is deleted when this object goes out of scope, after xmllint has read it. The
    // tool's output ends in a newline, which the expected strings include.
    juce::TemporaryFile file(".xml");
    file.getFile().replaceWithText(xml);
    return runTool("xmllint", {"--xpath", expression, file.getFile().getFullPathName().toStdString()});
}

template <class Kind>
void expectRoundTrip(StreamedAudioProcess& original)
{
    // Kind supplies the stream type and the matching writer and reader, so the same steps run for
    // each format.
    typename Kind::Stream stream;
    {
        auto writer = Kind::openWriter(stream, 0);
        writer << boost::serialization::make_nvp("Chain", original);
    }
    StreamedAudioProcess copy("copy");
    {
        auto reader = Kind::openReader(stream, 0);
        reader >> boost::serialization::make_nvp("Chain", copy);
    }
    // Names, type codes, switches and order are compared; the knob values are not.
    EXPECT_EQ(describe(copy), describe(original));
}
} // namespace

TEST(EffectArchive, EveryEffectRoundTripsThroughEachArchiveKindByItsExportKey)
{
    setEngineSampleRate(44100.0);
    setEngineBlockSize(64);
    StreamedAudioProcess chain("Effects");
    buildChain(chain);
    expectRoundTrip<NarrowXmlKind>(chain);
    expectRoundTrip<WideXmlKind>(chain);
    expectRoundTrip<BinaryKind>(chain);
}

TEST(EffectArchive, KnobEffectsAndTheEqualiserStoreTheirProcessOnlyAndTheReverbItsSwitch)
{
    StreamedAudioProcess chain("Effects");
    buildChain(chain);
    const std::string xml = narrowXml(chain, archiving::noArchiveFlags);
    // The expression names the last child element of the effect's item. If that is AudioProcess,
    // nothing was stored after the base class part.
    for (const char* effect : {"Filter", "Wah", "Crush", "EQ"})
        EXPECT_EQ(xpath(xml, std::string("name(//item[AudioProcess/Name='") + effect + "']/*[last()])"),
                  "AudioProcess\n")
            << effect;
    EXPECT_EQ(xpath(xml, "string(//item[AudioProcess/Name='Reverb']/Active)"), "0\n");
    // For a class saved through a base pointer, Boost writes its export key into this attribute.
    EXPECT_NE(xml.find("class_name=\"FxAudioProcess\""), std::string::npos);

    const std::string reduced = narrowXml(chain, archiving::reducedArchive);
    // Counts the elements instead of reading a value, because the switch must be left out
    // altogether in a reduced archive.
    EXPECT_EQ(xpath(reduced, "count(//item[AudioProcess/Name='Reverb']/Active)"), "0\n");
}

TEST(EffectArchive, DelayPacksTempoAndModeIntoTypeAndTheGateStoresItsStartTempo)
{
    setEngineSampleRate(44100.0);
    setEngineBlockSize(64);
    StreamedAudioProcess chain("Effects");
    buildChain(chain);
    const std::string xml = narrowXml(chain, archiving::noArchiveFlags);
    // 120.0f has the bit pattern 0x42F00000, and the 2 in the lowest bits carries the roll mode.
    // The XML holds the sum as a decimal integer.
    EXPECT_EQ(xpath(xml, "string(//item[AudioProcess/Name='Roll']/Type)"), std::to_string(0x42F00002) + "\n");
    EXPECT_EQ(xpath(xml, "string(//item[AudioProcess/Name='Roll']/Active)"), "0\n");
    EXPECT_EQ(xpath(xml, "string(//item[AudioProcess/Name='Roll']/SyncAgainstBeat)"), "1\n");
    // number() makes the comparison independent of how the float was written. The gate has no clip
    // here, so 120 is its own starting value.
    EXPECT_EQ(xpath(xml, "number(//item[AudioProcess/Name='Trans']/StartBPM)"), "120\n");
    EXPECT_EQ(xpath(xml, "string(//item[AudioProcess/Name='Trans']/Active)"), "1\n");

    NarrowXmlKind::Stream stream(xml);
    StreamedAudioProcess copy("copy");
    {
        auto reader = NarrowXmlKind::openReader(stream, 0);
        reader >> boost::serialization::make_nvp("Chain", copy);
    }
    const DelayAudioProcess* roll = nullptr;
    AudioProcess* child = nullptr;
    // The pointer found here belongs to the copied chain and is valid only as long as that chain.
    for (int i = 0; copy.getProcess(i, &child); ++i)
        if (std::string(child->getName()) == "Roll")
            roll = dynamic_cast<DelayAudioProcess*>(child);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->getMode(), DelayAudioProcess::rollMode);
    // The mode bits are not masked out of the tempo. Floats near 120 are 2^-17 apart, so two steps
    // add about 0.0000153.
    EXPECT_EQ(roll->getTempo(), std::bit_cast<float>(0x42F00002));
    EXPECT_NEAR(roll->getTempo(), 120.0000153, 1e-7);

    const std::string reduced = narrowXml(chain, archiving::reducedArchive);
    // The expression counts over both the roll and the gate, so 0 means that neither stored the
    // element.
    for (const char* element : {"Type", "Active", "SyncAgainstBeat", "StartBPM"})
        EXPECT_EQ(xpath(reduced, std::string("count(//item[AudioProcess/Name='Roll' or AudioProcess/Name='Trans']/") +
                                     element + ")"),
                  "0\n")
            << element;
}
