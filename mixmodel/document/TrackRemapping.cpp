/*
 * Rewrites library ids in place inside an element tree. One search finds the first clip item, the
 * walk then follows its later siblings, and each item's global id is looked up in the repository
 * to replace its local id. The first error text ends the walk.
 */
#include "mixmodel/document/TrackRemapping.h"

#include "musicdb/import/TrackFileRefs.h"

namespace
{
// The element itself, then its children in order, each subtree before the next.
juce::XmlElement* findFirstDepthFirst(juce::XmlElement& element, const juce::String& tagName)
{
    if (element.hasTagName(tagName))
        return &element;
    for (juce::XmlElement* child : element.getChildIterator())
        if (juce::XmlElement* found = findFirstDepthFirst(*child, tagName))
            return found;
    return nullptr;
}

// The search under each child goes to any depth, so the items may sit inside a wrapper element.
juce::XmlElement* findFirstClipItem(juce::XmlElement& root)
{
    juce::XmlElement* tracks = findFirstDepthFirst(root, "Tracks");
    if (tracks == nullptr)
        return nullptr;
    for (juce::XmlElement* child : tracks->getChildIterator())
        if (juce::XmlElement* found = findFirstDepthFirst(*child, "item"))
            return found;
    return nullptr;
}

juce::String globalIdOf(const juce::XmlElement& item)
{
    const juce::XmlElement* global = item.getChildByName("GlobalContext");
    const juce::XmlElement* id = global != nullptr ? global->getChildByName("zembraId") : nullptr;
    // A missing element and an empty id both give an empty text, so the caller reports them alike.
    return id != nullptr ? id->getAllSubText() : juce::String();
}

juce::String remapItem(juce::XmlElement& item)
{
    const juce::String globalId = globalIdOf(item);
    if (globalId.isEmpty())
        return "Global ID empty!";
    const std::vector<TrackFileRef> tracks = findTracksByGlobalId(globalId);
    if (tracks.empty())
        return "Track not found for globalID '" + globalId + "'";
    juce::XmlElement* local = item.getChildByName("LocalContext");
    juce::XmlElement* libraryId = local != nullptr ? local->getFirstChildElement() : nullptr;
    if (libraryId == nullptr)
        return "No local context for globalID '" + globalId + "'";
    // The old text must go first, because adding text appends to what is there. All checks come
    // before this step, so an item that fails is left unchanged.
    libraryId->deleteAllTextElements();
    libraryId->addTextElement(juce::String(tracks.front().trackId));
    return {};
}
} // namespace

juce::String remapLibraryIds(juce::XmlElement& root)
{
    for (juce::XmlElement* item = findFirstClipItem(root); item != nullptr;
         item = item->getNextElementWithTagName("item"))
        if (const juce::String error = remapItem(*item); error.isNotEmpty())
            return error;
    return {};
}
