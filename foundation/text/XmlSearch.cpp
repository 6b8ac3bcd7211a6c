/*
 * Finishes each child's subtree before its next sibling, so the match is the first in document
 * order; root's tree owns it.
 */
#include "foundation/text/XmlSearch.h"

const juce::XmlElement* findXmlElementByTagName(const juce::XmlElement& root, const juce::String& tag)
{
    if (root.hasTagName(tag))
        return &root;
    for (const auto* child : root.getChildIterator())
        if (const auto* found = findXmlElementByTagName(*child, tag))
            return found;
    return nullptr;
}
