/*
 * Tests the nesting check made before XML is parsed. The counter must see real elements only, and
 * the parser must refuse text that is too deep, accept text exactly at the limit, and report
 * ordinary errors.
 */
#include "foundation/text/BoundedXml.h"

#include <gtest/gtest.h>

namespace
{
juce::String nested(int depth)
{
    // The quoted '>' must not be taken for the end of the tag.
    return juce::String::repeatedString("<a x='>'>", depth) + juce::String::repeatedString("</a>", depth);
}
} // namespace

TEST(BoundedXml, CountsOnlyRealElementNesting)
{
    struct Case { juce::String xml; int limit; bool within; };
    const Case cases[] = {
        {nested(3), 3, true},
        {nested(4), 3, false},
        {"<a><b/><b/><b/><b/></a>", 2, true},                      // self-closing children add no level
        {"<a><!-- <b><b><b> --><![CDATA[<b><b><b>]]></a>", 1, true}, // comments and CDATA are text
        {"<?xml version='1.0'?><!DOCTYPE a><a><b></b><b></b></a>", 2, true},
        {"<a><b><c></c></b></a>", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::xmlNestingWithin(c.xml, c.limit), c.within) << c.xml;
}

TEST(BoundedXml, RefusesDeepNestingBeforeTheParserRecurses)
{
    juce::String error;
    // Parsing this many levels by recursion could exhaust the stack, so the refusal has to come
    // first.
    EXPECT_EQ(text::parseBoundedXml(nested(200000), error), nullptr);
    EXPECT_TRUE(error.contains("nested"));

    const auto root = text::parseBoundedXml(nested(text::maxXmlNesting), error);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getStringAttribute("x"), ">");
}

TEST(BoundedXml, ReportsAParseError)
{
    juce::String error;
    // The nesting is shallow here, so the message comes from the parser itself.
    EXPECT_EQ(text::parseBoundedXml("<a><b></a>", error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}
