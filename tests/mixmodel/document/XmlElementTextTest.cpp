/*
 * Pins the exact text that writeElementText gives for a JUCE XML element. One test parses a
 * document and compares its whole output with a golden string; the other builds an element in
 * memory to isolate attribute wrapping. Both compare the full string, so a changed tab, line break
 * or escape fails them.
 */
#include "mixmodel/document/XmlElementText.h"

#include <gtest/gtest.h>

TEST(XmlElementText, WritesTheGoldenText)
{
    const auto root = juce::XmlDocument::parse(
        R"(<root a="1"><Tracks class_id="12" tracking_level="0" version="0" this_is_long_enough="yes" next="x">)"
        R"(<count>2</count><empty/><t>a&amp;b &lt;c&gt; "q" 'p' &#233;&#10;line&#13;</t>)"
        R"(<kept>.,;:-()_+=?!'#[]/\*%~{}@ $^|`&#9;</kept></Tracks>)"
        R"(<e at="x&quot;y&#10;z&#13;&#233;" b="&lt;&amp;&gt;"/></root>)");
    // parse returns null for malformed XML and the comparison below dereferences root, so the test
    // has to stop here.
    ASSERT_NE(root, nullptr);
    // A wrapped attribute line gets depth + name length + 1 tabs: Tracks at depth 1 gives 1 + 6 +
    // 1 = 8. Line breaks within text come out raw, but within an attribute as numeric references.
    const juce::String golden = "<root a=\"1\">\r\n"
                                "\t<Tracks class_id=\"12\" tracking_level=\"0\" version=\"0\" this_is_long_enough=\"yes\"\r\n"
                                "\t\t\t\t\t\t\t\t next=\"x\">\r\n"
                                "\t\t<count>2</count>\r\n"
                                "\t\t<empty></empty>\r\n"
                                "\t\t<t>a&amp;b &lt;c&gt; &quot;q&quot; 'p' &#233;\nline\r</t>\r\n"
                                "\t\t<kept>.,;:-()_+=?!'#[]/\\*%~{}@ &#36;&#94;&#124;&#96;&#9;</kept>\r\n"
                                "\t</Tracks>\r\n"
                                "\t<e at=\"x&quot;y&#10;z&#13;&#233;\" b=\"&lt;&amp;&gt;\"></e>\r\n"
                                "</root>\r\n";
    EXPECT_EQ(writeElementText(*root), golden);
}

TEST(XmlElementText, WrapsEveryFurtherAttributeOnceALinePasses60Characters)
{
    // At depth 0 the four-letter name gives 0 + 4 + 1 = 5 tabs on each wrapped line.
    juce::XmlElement element("item");
    for (const char* name : {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "c", "ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd", "e"})
        element.setAttribute(name, "v");
    // 34 + 34 passes 60 before "c"; "c" alone does not; "d" passes it again before "e".
    EXPECT_EQ(writeElementText(element), "<item aaaaaaaaaaaaaaaaaaaaaaaaaaaaa=\"v\" bbbbbbbbbbbbbbbbbbbbbbbbbbbbb=\"v\"\r\n"
                                         "\t\t\t\t\t c=\"v\" ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd=\"v\"\r\n"
                                         "\t\t\t\t\t e=\"v\"></item>\r\n");
}
