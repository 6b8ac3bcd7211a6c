#pragma once

#include <juce_core/juce_core.h>

// The first element named tag, searched depth-first from root (root itself first); null when none.
const juce::XmlElement* findXmlElementByTagName(const juce::XmlElement& root, const juce::String& tag);
