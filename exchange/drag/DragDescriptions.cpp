/*
 * Writes a drag's row ids as one line of XML and reads them back on the drop side. Both writers
 * end in makeIdDragDescription and the id readers in readIds, so a change to the format has to be
 * made in those two together. No state is kept between calls.
 */
#include "exchange/drag/DragDescriptions.h"

#include "exchange/helpers/RepositoryName.h"

juce::String makeIdDragDescription(const juce::String& kind, const MusicRepository* repository,
                                   const std::vector<juce::int64>& ids, const juce::String& childName)
{
    juce::XmlElement root(kind);
    root.setAttribute("source", getRepositoryName(repository));
    // "tracks" gives "track" and "cases" gives "case", but "itemFromMixView" would give
    // "itemFromMixVie", so that kind needs an explicit childName.
    const auto child = childName.isNotEmpty() ? childName : kind.dropLastCharacters(1);
    for (const auto id : ids)
        root.createNewChildElement(child)->setAttribute("localID", juce::String(id));
    return root.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

juce::String makeTracksDragDescription(const MusicRepository* repository, const std::vector<juce::int64>& trackIds)
{
    return makeIdDragDescription("tracks", repository, trackIds);
}

bool isComputerDragSource(const juce::String& text)
{
    const auto root = juce::parseXML(text);
    // A root without a source attribute compares as an empty string and so does not count as the
    // computer.
    return root == nullptr || root->getStringAttribute("source") == "computer";
}

namespace
{
std::vector<juce::int64> readIds(const juce::String& text, const juce::StringArray& rootNames)
{
    std::vector<juce::int64> ids;
    const auto root = juce::parseXML(text);
    if (root == nullptr || !rootNames.contains(root->getTagName(), true))
        return ids;
    // The id is taken by position, so an attribute set ahead of localID would be read instead. A
    // child element without attributes still adds a 0.
    for (const auto* child : root->getChildIterator())
        if (!child->isTextElement())
            ids.push_back(child->getAttributeValue(0).getLargeIntValue());
    return ids;
}
} // namespace

std::vector<juce::int64> parseIdDragDescription(const juce::String& text, const juce::String& rootName)
{
    return readIds(text, {rootName});
}

std::vector<juce::int64> parseTrackDragDescription(const juce::String& text)
{
    return readIds(text, {"tracks", "itemFromMixView"});
}

std::vector<juce::int64> parseMixDragDescription(const juce::String& text)
{
    return parseIdDragDescription(text, "mixs");
}

std::vector<juce::int64> parseCaseDragDescription(const juce::String& text)
{
    return parseIdDragDescription(text, "cases");
}
