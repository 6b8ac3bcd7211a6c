#pragma once

#include "tests/support/ToolRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

// xmllint's answer to an XPath expression over a narrow XML text, written to a file in the test's
// HOME first.
inline std::string xpathOf(const std::string& xml, const std::string& expression)
{
    const auto file = std::filesystem::path(std::getenv("HOME")) / "form.xml";
    std::ofstream(file) << xml;
    std::string answer = runTool("xmllint", {"--xpath", expression, file.string()});
    while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\n'))
        answer.pop_back();
    return answer;
}

// The names of the element's children, space-separated, in document order (up to `atMost`).
inline std::string childNamesOf(const std::string& xml, const std::string& elementPath, int atMost = 12)
{
    std::string expression = "concat(''";
    for (int i = 1; i <= atMost; ++i)
        expression += ",name(" + elementPath + "/*[" + std::to_string(i) + "]),' '";
    expression += ")";
    return xpathOf(xml, expression);
}

// The text with the class version of the element replaced, as an older writer would have left it.
inline std::string withClassVersion(const std::string& xml, const std::string& element, int from, int to)
{
    return std::regex_replace(xml, std::regex("(<" + element + " [^>]*version=)\"" + std::to_string(from) + "\""),
                              "$1\"" + std::to_string(to) + "\"");
}
