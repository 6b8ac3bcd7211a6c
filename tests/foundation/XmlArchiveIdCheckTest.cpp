/*
 * XML archive texts are streamed through the id check, which must pass well-formed, correctly
 * numbered ones unchanged and stop on the rest. Each case is a run of tags placed inside one root
 * element, and a refusal shows as a stream failure.
 */
#include "foundation/serialization/XmlArchiveIdCheck.h"

#include <boost/iostreams/filter/symmetric.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// True when the whole text passes the check unchanged.
bool passes(const std::string& text)
{
    std::istringstream source(text);
    boost::iostreams::filtering_istream checked;
    // A buffer of 3 characters splits tags, names and numbers across calls, so the check has to
    // carry its state from one piece to the next.
    checked.push(boost::iostreams::symmetric_filter<XmlArchiveIdCheck<char>>(3));
    checked.push(source);
    try
    {
        return std::string(std::istreambuf_iterator<char>(checked), {}) == text;
    }
    catch (const std::ios_base::failure&)
    {
        return false;
    }
}
} // namespace

TEST(XmlArchiveIdCheck, AcceptsTheNumberingAndNestingAWriterGivesAndRefusesAnyOther)
{
    // Takes class 0 and object _0, so the next new ids must be 1 and _1.
    const std::string head = R"(<?xml version="1.0"?><!DOCTYPE boost_serialization><a class_id="0" object_id="_0">)";
    struct Case
    {
        std::string tags;
        bool accepted;
    };
    // New ids go up by one: class 2 straight after 0 is refused, and so is 0 again. A class_id of
    // -1 uses up no number. References must name an id already given, and an object reference must
    // repeat the class of its object: _1 of class 1 is refused under class 0.
    const Case cases[] = {
        {R"(<b class_id="1" tracking_level="0"/><c class_id_reference="1" object_id="_1"></c>)", true},
        {R"(<p class_id="-1"></p><b class_id = "1" object_id="_1">x &gt; y</b><r class_id_reference="1" object_id_reference="_1"/>)", true},
        {R"(<b class_id="2"></b>)", false},
        {R"(<b class_id="0"></b>)", false},
        {R"(<b class_id_reference="1"></b>)", false},
        {R"(<b class_id="1" object_id="_2"></b>)", false},
        {R"(<b class_id="1" object_id="_1"></b><r class_id_reference="0" object_id_reference="_1"/>)", false},
        {R"(<b object_id="_1"></b><r class_id_reference="0" object_id_reference="_1"/>)", false},
        {R"(<r class_id_reference="0" object_id_reference="_5"/>)", false},
        {R"(<b class_id="1x"></b>)", false},
        {R"(<b class_id="99999999999999999999999"></b>)", false},
        {R"(<b><c/></b ><d></d>)", true},
        {R"(<b><c></b></c>)", false},
        {R"(<b>x</bx>)", false},
        {R"(</b>)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passes(head + c.tags + "</a>"), c.accepted) << c.tags;
}
