/*
 * Checks that formatting an exception builds its message from the text, source file and line, and
 * that copies and thrown subclasses keep it. The message stays empty until format is called.
 */
#include "foundation/errors/RelleException.h"

#include <gtest/gtest.h>

#include <string>

TEST(RelleException, FormatAppendsSourceFileAndLine)
{
    const auto e = RelleException("Mixer.cpp", 42).format("bad channel %d", 3);
    EXPECT_STREQ(e.what(), "bad channel 3('Mixer.cpp', 42)");
}

TEST(RelleException, WithoutFormatTheMessageIsEmpty)
{
    EXPECT_STREQ(RelleException("a.cpp", 1).what(), "");
}

// The limit covers text and source together. \"('f.cpp'\" has 8 characters, so 1015 + 8 = 1023
// fits and the line number is lost.
TEST(RelleException, LongTextIsCutAt1023CharactersBeforeAndAfterTheSource)
{
    const std::string longText(2000, 'x');
    const auto e = RelleException("f.cpp", 7).format("%s", longText.c_str());
    EXPECT_EQ(std::string(e.what()), std::string(1023, 'x'));

    const std::string almostFull(1015, 'y');
    const auto f = RelleException("f.cpp", 7).format("%s", almostFull.c_str());
    EXPECT_EQ(std::string(f.what()), almostFull + "('f.cpp'");
}

TEST(RelleException, CopyKeepsTheMessage)
{
    const auto original = RelleException("c.cpp", 9).format("text");
    const RelleException copy(original);
    EXPECT_STREQ(copy.what(), original.what());
}

TEST(RelleException, SubclassesAreThrownAndCaughtAsTheirOwnType)
{
    try
    {
        // format must hand back the subclass, because throw uses the static type of its
        // expression.
        throw DatabaseErrorException("db.cpp", 12).format("cannot open %s", "music.db");
    }
    catch (const DatabaseErrorException& e)
    {
        EXPECT_STREQ(e.what(), "cannot open music.db('db.cpp', 12)");
        EXPECT_NE(dynamic_cast<const FatalErrorException*>(&e), nullptr);
        return;
    }
    FAIL() << "DatabaseErrorException was not caught as itself";
}

// The argument's own %s stays literal, so the finished text is not formatted again.
TEST(RelleException, OutsideTextIsNeverAFormat)
{
    const auto e = ResourceErrorException("r.cpp", 3).format("%s", "100%s done");
    EXPECT_STREQ(e.what(), "100%s done('r.cpp', 3)");
}
