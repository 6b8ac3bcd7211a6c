/*
 * Turns an element tree into indented text by recursion, with all levels appending to one string.
 * Child elements start on lines of their own, while text is written directly against its tags,
 * since added white space would become part of the value. Characters outside a small plain set are
 * escaped in text and attribute values; tag and attribute names are written as they are.
 */
#include "mixmodel/document/XmlElementText.h"

#include <string>
#include <string_view>

namespace
{
constexpr std::wstring_view lineEnd = L"\r\n";
constexpr int attributeLineLimit = 60;

bool isWrittenAsIs(juce::juce_wchar character)
{
    constexpr std::wstring_view punctuation = L" .,;:-()_+=?!'#[]/\\*%~{}@";
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
           || (character >= '0' && character <= '9') || punctuation.find(static_cast<wchar_t>(character)) != std::wstring_view::npos;
}

void appendEscaped(std::wstring& out, const juce::String& text, bool inAttribute)
{
    for (auto characters = text.getCharPointer(); !characters.isEmpty();)
    {
        const juce::juce_wchar character = characters.getAndAdvance();
        // Line breaks stay raw in element text but become numeric references in attributes, where
        // a parser would turn raw ones into spaces. Other characters outside the plain set get
        // their decimal code: a tab is written as reference 9.
        if (isWrittenAsIs(character))
            out += static_cast<wchar_t>(character);
        else if (character == '&')
            out += L"&amp;";
        else if (character == '<')
            out += L"&lt;";
        else if (character == '>')
            out += L"&gt;";
        else if (character == '"')
            out += L"&quot;";
        else if ((character == '\n' || character == '\r') && !inAttribute)
            out += static_cast<wchar_t>(character);
        else
            out += L"&#" + std::to_wstring(static_cast<std::uint32_t>(character)) + L";";
    }
}

void appendIndent(std::wstring& out, int tabs)
{
    out.append(static_cast<std::size_t>(tabs), L'\t');
}

void appendAttributes(std::wstring& out, const juce::XmlElement& element, int level)
{
    // Counted in tabs, one for each character of the tag name: "item" at level 1 gives 1 + 4 + 1 =
    // 6.
    const int wrapIndent = level + element.getTagName().length() + 1;
    std::size_t lineLength = 0;
    for (int index = 0; index < element.getNumAttributes(); ++index)
    {
        // Tested before an attribute is added, so a line may pass the limit: after attributes of
        // 40 and 30 characters the length is 70, and the third starts a new line.
        if (lineLength > attributeLineLimit)
        {
            out += lineEnd;
            appendIndent(out, wrapIndent);
            lineLength = 0;
        }
        const std::size_t start = out.size();
        out += L' ';
        out += element.getAttributeName(index).toWideCharPointer();
        out += L"=\"";
        appendEscaped(out, element.getAttributeValue(index), true);
        out += L'"';
        lineLength += out.size() - start;
    }
}

void appendElement(std::wstring& out, const juce::XmlElement& element, int level)
{
    const std::wstring tagName = element.getTagName().toWideCharPointer();
    appendIndent(out, level);
    out += L'<' + tagName;
    appendAttributes(out, element, level);
    out += L'>';
    bool lastWasElement = false;
    for (const juce::XmlElement* child : element.getChildIterator())
    {
        // Ends up describing the last child. After an element the closing tag gets its own line;
        // after text, or with no children, it follows at once.
        lastWasElement = !child->isTextElement();
        if (lastWasElement)
        {
            out += lineEnd;
            appendElement(out, *child, level + 1);
        }
        else
            appendEscaped(out, child->getText(), false);
    }
    if (lastWasElement)
    {
        out += lineEnd;
        appendIndent(out, level);
    }
    out += L"</" + tagName + L'>';
}
} // namespace

juce::String writeElementText(const juce::XmlElement& root)
{
    std::wstring out;
    appendElement(out, root, 0);
    out += lineEnd;
    return juce::String(out.c_str());
}
