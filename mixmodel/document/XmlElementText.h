#pragma once

#include <juce_core/juce_core.h>

// The text form in which re-mapped mix text is handed back to the XML reader: one element per line,
// indented by one tab per nesting level, every line ending in CR LF. Text content stays on the line
// of its element, directly after the start tag, and an element without children is closed at once
// ("<Tag attributes></Tag>"). Attributes follow the tag name, each after a blank; once the
// attributes written on one line pass 60 characters, the next starts a new line indented by
// (nesting level + tag-name length + 1) tabs. Letters and digits, the blank and
// . , ; : - ( ) _ + = ? ! ' # [ ] / \ * % ~ { } @ are written as they are; & < > " become entities;
// line feed and carriage return stay in text content and become &#10; and &#13; in attribute
// values; every other character becomes "&#" + its decimal code + ";".
juce::String writeElementText(const juce::XmlElement& root);
