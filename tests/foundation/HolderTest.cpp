/*
 * Checks the command-line tokens of VantrelleHolder, the language signal of GlobalParameterHolder
 * and the path of the music database. Each holder test also checks that getInstance keeps giving
 * the same object, and that getInstanceWithoutCreating gives null once the object is deleted.
 */
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/holders/MusicDbPaths.h"
#include "foundation/holders/VantrelleHolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Each holder is a process-wide object that is never rebuilt, so one test per holder walks through
// its behaviour in order and ends by deleting it as the application does at shutdown.

TEST(HolderCommandLine, TokensKeepQuotedPartsWholeAndAppendToEarlierOnes)
{
    VantrelleHolder* holder = VantrelleHolder::getInstance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(VantrelleHolder::getInstance(), holder) << "one holder per process";

    holder->setCommandLine("-c 2 \"my mix\"");
    EXPECT_EQ(holder->getCommandLineArgument(0), "-c");
    EXPECT_EQ(holder->getCommandLineArgument(1), "2");
    EXPECT_EQ(holder->getCommandLineArgument(2), "\"my mix\"") << "the quotes stay in the token";
    EXPECT_EQ(holder->getCommandLineArgument(3), "") << "three tokens only";
    EXPECT_EQ(holder->getCommandLineArgument(-1), "");

    // Tokens append, so these start at index 3. Every blank, tab, newline or carriage return
    // splits by itself: the two blanks after "a" leave an empty token at index 4, and "e" lands at
    // 8.
    holder->setCommandLine("a  b\tc\nd\re");
    const char* appended[] = {"a", "", "b", "c", "d", "e"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(holder->getCommandLineArgument(3 + i), appended[i]) << "token " << 3 + i;
    EXPECT_EQ(holder->getCommandLineArgument(9), "");

    EXPECT_EQ(holder->indexOfCommandLineArgument("-c"), 0);
    // An index out of range also reads as an empty string, so only this search proves that the
    // empty token is really stored.
    EXPECT_EQ(holder->indexOfCommandLineArgument(""), 4) << "the empty token between two blanks";
    EXPECT_EQ(holder->indexOfCommandLineArgument("-C"), -1) << "case-sensitive";
    EXPECT_EQ(holder->indexOfCommandLineArgument("my mix"), -1) << "the stored token has its quotes";

    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ(VantrelleHolder::getInstanceWithoutCreating(), nullptr);
}

TEST(HolderLanguageSignal, ReachesEveryConnectedSlotWithTheNewLanguage)
{
    GlobalParameterHolder* holder = GlobalParameterHolder::getInstance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(GlobalParameterHolder::getInstance(), holder);

    juce::StringArray heard;
    // The returned connection is dropped, yet the slot stays connected, as the later emits show;
    // only an explicit disconnect removes a slot.
    holder->getLanguageChangedSignal().connect([&](const juce::String& language) { heard.add("first " + language); });
    auto second = holder->getLanguageChangedSignal().connect(
        [&](const juce::String& language) { heard.add("second " + language); });

    holder->getLanguageChangedSignal().emit("ja_JP");
    second.disconnect();
    holder->getLanguageChangedSignal().emit("ko_KR");

    // Slots run in the order they were connected, and after the disconnect only the first one
    // hears "ko_KR".
    EXPECT_EQ(heard, juce::StringArray({"first ja_JP", "second ja_JP", "first ko_KR"}));

    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ(GlobalParameterHolder::getInstanceWithoutCreating(), nullptr);
}

TEST(HolderPaths, ComputerMusicDatabaseIsMusicDbInTheDataRoot)
{
    // The expected path is built from the environment at run time, so the test follows the data
    // root it is run with.
    EXPECT_EQ(getComputerMusicDbPath(), juce::String(std::getenv("XDG_DATA_HOME")) + "/Zembra/Vantrelle/music.db");
}
