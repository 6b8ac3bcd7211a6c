#include "analysis/store/TrackAnalysedData.h"

#include "foundation/serialization/Archives.h"
#include "foundation/serialization/CheckedXmlReading.h"

#include <sstream>

namespace
{
constexpr const char* itemName = "TrackAnalysedData";
constexpr const char* rootClosingTag = "</boost_serialization>";

// Saved texts leave the archive's root element open, and the reader expects
// its closing tag after the item: close it first.
std::string closedArchiveText(const juce::String& text)
{
    auto closed = text.toStdString();
    if (!text.trimEnd().endsWith(rootClosingTag))
        closed.append("\n").append(rootClosingTag).append("\n");
    return closed;
}

// The XML reader does not check the name of the archive's top item, so it is
// checked here: the first element inside the root must be this item's.
bool holdsThisItem(const juce::String& text)
{
    const auto root = text.indexOf("<boost_serialization");
    const auto rootEnd = root < 0 ? -1 : text.indexOfChar(root, '>');
    if (rootEnd < 0)
        return false;
    const auto item = text.substring(rootEnd + 1).trimStart();
    const auto tag = juce::String("<") + itemName;
    return item.startsWith(tag) &&
           (item[tag.length()] == '>' || juce::CharacterFunctions::isWhitespace(item[tag.length()]));
}
} // namespace

void TrackAnalysedData::setNormalizeFactor(float factor)
{
    normalizeFactor = factor;
    modified = true;
}

void TrackAnalysedData::setBeatStartOffset(int offset)
{
    beatStartOffset = offset;
    modified = true;
}

void TrackAnalysedData::setRealBeatLocations(const std::string& locations)
{
    realBeatLocations = locations;
    modified = true;
}

bool TrackAnalysedData::loadFromXml(const juce::String& text)
{
    if (!holdsThisItem(text))
        return false;
    std::istringstream in(closedArchiveText(text));
    TrackAnalysedData loaded;
    try
    {
        archiving::readCheckedXml(in, archiving::noArchiveFlags, [&loaded](boost::archive::xml_iarchive& reader) {
            reader >> boost::serialization::make_nvp(itemName, loaded);
        });
    }
    catch (const std::exception&)
    {
        return false;
    }
    *this = loaded;
    return true;
}

juce::String TrackAnalysedData::saveToXml(juce::String& text)
{
    std::ostringstream out;
    juce::String result;
    try
    {
        auto writer = archiving::openNarrowXmlWriter(out, archiving::noArchiveFlags);
        writer << boost::serialization::make_nvp(itemName, std::as_const(*this));
        // Taken while the writer lives: its destructor would close the root
        // element.
        text = juce::String(out.str());
    }
    catch (const std::exception&)
    {
        text = juce::String(out.str());
        result = "Document is corrupt";
    }
    modified = false;
    return result;
}
