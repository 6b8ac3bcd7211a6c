#include "audioengine/archive/EffectArchive.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/serialization/ArchiveFlags.h"
#include "tests/support/ArchiveKinds.h"
#include "tests/support/ToolRunner.h"

#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <vector>

using namespace vexolin::audioengine;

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
}

// "name:type code:active" of every effect in the chain, in order.
std::vector<std::string> describe(StreamedAudioProcess& chain)
{
    std::vector<std::string> out;
    AudioProcess* child = nullptr;
    for (int i = 0; chain.getProcess(i, &child); ++i)
    {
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
        auto writer = NarrowXmlKind::openWriter(stream, flags);
        writer << boost::serialization::make_nvp("Chain", chain);
    }
    return stream.str();
}

// What xmllint finds at `xpath` in the text, one match per line.
std::string xpath(const std::string& xml, const std::string& expression)
{
    juce::TemporaryFile file(".xml");
    file.getFile().replaceWithText(xml);
    return runTool("xmllint", {"--xpath", expression, file.getFile().getFullPathName().toStdString()});
}

template <class Kind>
void expectRoundTrip(StreamedAudioProcess& original)
{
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
    for (const char* effect : {"Filter", "Wah", "Crush", "EQ"})
        EXPECT_EQ(xpath(xml, std::string("name(//item[AudioProcess/Name='") + effect + "']/*[last()])"),
                  "AudioProcess\n")
            << effect;
    EXPECT_EQ(xpath(xml, "string(//item[AudioProcess/Name='Reverb']/Active)"), "0\n");
    EXPECT_NE(xml.find("class_name=\"FxAudioProcess\""), std::string::npos);

    const std::string reduced = narrowXml(chain, archiving::reducedArchive);
    EXPECT_EQ(xpath(reduced, "count(//item[AudioProcess/Name='Reverb']/Active)"), "0\n");
}
