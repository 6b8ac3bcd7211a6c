/*
 * Checks the SQL functions for keys, titles and dates by evaluating expressions on the fixture's
 * connection, and the key table behind GetKeyFunc directly. Results come back as text, with SQL
 * NULL turned into the word NULL, so the expectations are strings even for numbers.
 */
#include "musicdb/collation/KeyNames.h"
#include "tests/musicdb/support/MusicDbFixture.h"

namespace
{
class SqlFunctionsTest : public MusicDbFixture
{
protected:
    // The lambda captures nothing because it has to convert to a plain function pointer; the
    // result travels through the void pointer instead. A text 'NULL' could not be told from a real
    // NULL here. The transaction only reads, so it ends without a commit.
    juce::String scalar(const juce::String& expression)
    {
        juce::String result;
        ScopedTransaction transaction(*database);
        database->exec(transaction, "SELECT " + expression + ";",
                       [](void* out, int, char** texts, char**) {
                           *static_cast<juce::String*>(out) = texts[0] == nullptr ? "NULL" : juce::String::fromUTF8(texts[0]);
                           return 0;
                       },
                       &result);
        return result;
    }
};
} // namespace

TEST_F(SqlFunctionsTest, GetKeyFuncGivesTheCanonicalSpellingOrTheTextUnchanged)
{
    // A lone lower-case letter means minor, so 'a' gives Am while 'A' stays major. 'am' is no
    // known alias and comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"'bb'", "Bbm"}, {"'cb'", "Cbm"}, {"'1b'", "1B"}, {"'A'", "A"}, {"'a'", "Am"},
        {"'am'", "am"},  {"'Am'", "Am"},  {"'12a'", "12A"}, {"NULL", "NULL"},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(scalar(juce::String("GetKeyFunc(") + argument + ")"), expected) << argument;
}

TEST_F(SqlFunctionsTest, PreCollateTitleDropsALeadingTheAndABlank)
{
    // The article goes only with a blank and some text after it: 'the ' stays whole. A tab counts
    // as a blank, and just one blank is dropped, so 'the  Who' keeps the second.
    const std::pair<const char*, const char*> cases[] = {
        {"'The Beatles'", "Beatles"}, {"'Theatre'", "Theatre"}, {"'the '", "the "},
        {"'THE' || char(9) || 'End'", "End"}, {"'the  Who'", " Who"}, {"NULL", "NULL"},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(scalar(juce::String("PreCollateTitle(") + argument + ")"), expected) << argument;
}

TEST_F(SqlFunctionsTest, GetFirstTitleUCharIsTheFirstLetterOrDigitUpperCased)
{
    // The result is a character code: the article is skipped, and the x counts as X, which is 88.
    // Without a letter or digit, or for NULL, it is 0.
    EXPECT_EQ(scalar("GetFirstTitleUChar('the xylophone')"), "88");
    EXPECT_EQ(scalar("GetFirstTitleUChar('---')"), "0");
    EXPECT_EQ(scalar("GetFirstTitleUChar('...9 Lives')"), "57");
    EXPECT_EQ(scalar(juce::String::fromUTF8("GetFirstTitleUChar('ébène')")), juce::String(int(U'É')));
    EXPECT_EQ(scalar("GetFirstTitleUChar(NULL)"), "0");
}

TEST_F(SqlFunctionsTest, GetDateFuncIsTheBucketOf51000000Milliseconds)
{
    // Whole-number division: 1530000005 / 51000000 gives 30 with 5 left over. Numbers passed as
    // text are converted first.
    EXPECT_EQ(scalar("GetDateFunc(50999999)"), "0");
    EXPECT_EQ(scalar("GetDateFunc(51000000)"), "1");
    EXPECT_EQ(scalar("GetDateFunc('1530000005')"), "30");
}

TEST(KeyTable, HoldsTheCanonicalSpellingsAndTheLowerCaseAliases)
{
    // Three suffixes times seven letters times three spellings give 63 entries, and twelve numbers
    // times two modes times two spellings give 48, which makes the 111 checked below.
    std::vector<std::pair<std::string, std::string>> expected;
    for (const std::string suffix : {"", "#", "b"})
        for (char letter = 'A'; letter <= 'G'; ++letter)
        {
            const std::string major = std::string(1, letter) + suffix;
            const std::string lower = std::string(1, char(letter - 'A' + 'a')) + suffix;
            expected.insert(expected.end(), {{major, major}, {major + "m", major + "m"}, {lower, major + "m"}});
        }
    for (int n = 1; n <= 12; ++n)
        for (const char* mode : {"A", "B"})
        {
            const std::string canonical = std::to_string(n) + mode;
            const std::string alias = std::to_string(n) + char(mode[0] - 'A' + 'a');
            expected.insert(expected.end(), {{canonical, canonical}, {alias, canonical}});
        }
    ASSERT_EQ(expected.size(), 111u);
    for (const auto& [alias, canonical] : expected)
    {
        // Must stop the test on null, since comparing a null pointer with a std::string is
        // undefined.
        ASSERT_NE(normalizeKeyName(alias), nullptr) << alias;
        EXPECT_EQ(normalizeKeyName(alias), canonical) << alias;
    }
    // Near misses: numbers outside 1 to 12, a letter past G, a lower-case letter with its own m,
    // and a trailing blank. Each gives null rather than a guess.
    for (const char* unknown : {"am", "H", "13A", "0b", "a#m", "", "Am "})
        EXPECT_EQ(normalizeKeyName(unknown), nullptr) << unknown;
}
