/*
 * Scans a text's tags in one pass to count how deeply elements nest, so that JUCE's recursive
 * parser is given only texts within the limit. The scan steps over each piece of markup whole,
 * which keeps '<' and '>' inside comments, CDATA or quotes from being counted. The same pointer
 * moves through both helpers, and each leaves it just after what it consumed.
 */
#include "foundation/text/BoundedXml.h"

namespace text
{
namespace
{
// Moves `p` just past the first occurrence of `terminator`, or to the end of the text.
void skipPast(juce::String::CharPointerType& p, const char* terminator)
{
    const int index = p.indexOf(juce::CharPointer_ASCII(terminator));
    if (index < 0)
        p = p.findTerminatingNull();
    else
        p += index + static_cast<int>(std::strlen(terminator));
}

// Moves `p` past a tag's closing '>' (quoted values may hold '>'); answers whether it ended in "/>".
bool skipTag(juce::String::CharPointerType& p)
{
    // Holds the quote character that opened the current value, or 0 outside quotes, so the other
    // kind of quote inside a value does not close it.
    juce::juce_wchar quote = 0, previous = 0;
    while (!p.isEmpty())
    {
        const juce::juce_wchar c = p.getAndAdvance();
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return previous == '/';
        // Also updated inside quotes: in <a b="/"> the character before '>' is the quote, not the
        // slash, so the tag counts as open.
        previous = c;
    }
    return false;
}
} // namespace

bool xmlNestingWithin(juce::StringRef xml, int maxDepth)
{
    auto p = xml.text;
    int depth = 0;
    while (!p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;
        // Comments and CDATA must be tested before the plain '!' case: an apostrophe in a comment
        // would otherwise open a quote and swallow the tags after it.
        if (p.compareUpTo(juce::CharPointer_ASCII("!--"), 3) == 0)
            skipPast(p, "-->");
        else if (p.compareUpTo(juce::CharPointer_ASCII("![CDATA["), 8) == 0)
            skipPast(p, "]]>");
        else if (*p == '?')
            skipPast(p, "?>");
        else if (*p == '!')
            skipTag(p);
        else if (*p == '/')
        {
            skipTag(p);
            --depth;
        }
        else if (!skipTag(p) && ++depth > maxDepth)
            return false;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml(const juce::String& xml, juce::String& error)
{
    if (!xmlNestingWithin(xml))
    {
        error = "XML nested deeper than " + juce::String(maxXmlNesting) + " levels";
        return nullptr;
    }
    juce::XmlDocument document(xml);
    std::unique_ptr<juce::XmlElement> root = document.getDocumentElement();
    if (root == nullptr)
        error = document.getLastParseError().isNotEmpty() ? document.getLastParseError() : juce::String("Not an XML text");
    return root;
}
} // namespace text
