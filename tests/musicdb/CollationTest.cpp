/*
 * Checks the order that the ICU collation gives to titles, first on collators opened directly and
 * then through SQL on a database connection. The direct tests hold each collator in a closing
 * smart pointer and compare UTF-16 texts. The fixture tests insert tracks and let SQLite sort them
 * by PreCollateTitle under icuCollationTable. Both ways expect letters before digits and leading
 * punctuation skipped, so a change to the collation rules needs both sets of expectations
 * adjusted.
 */
#include "musicdb/collation/Collator.h"
#include "tests/musicdb/support/MusicDbFixture.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>

namespace
{
// Ties the collator to its scope, so a failed ASSERT that leaves the test early still closes it.
// unique_ptr does not call this for a null pointer.
struct CollatorCloser
{
    void operator()(UCollator* collator) const { closeCollator(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// std::sort is not stable, so lists passed here must not hold texts that compare equal, or the
// expected order would be a matter of luck.
std::vector<std::u16string> sortedWith(UCollator* collator, std::vector<std::u16string> texts)
{
    std::sort(texts.begin(), texts.end(), [collator](const auto& a, const auto& b) {
        return compareCollatedTerminated(collator, a.c_str(), b.c_str()) < 0;
    });
    return texts;
}
} // namespace

TEST(Collation, LettersBeforeDigitsWithLeadingPunctuationSkippedAndNumbersByValue)
{
    const CollatorPtr collator(openCollator("en"));
    ASSERT_NE(collator, nullptr);
    EXPECT_EQ(sortedWith(collator.get(), {u"10 Years", u"9 Lives", u"Zoo", u"#1 Hits"}),
              (std::vector<std::u16string>{u"Zoo", u"#1 Hits", u"9 Lives", u"10 Years"}));
    EXPECT_EQ(sortedWith(collator.get(), {u"Cat", u"...Baby", u"--", u"Apple", u"track 10", u"track 2"}),
              (std::vector<std::u16string>{u"Apple", u"...Baby", u"Cat", u"track 2", u"track 10", u"--"}))
        << "texts without a letter or digit come last";
    EXPECT_EQ(compareCollatedTerminated(collator.get(), u"abc", u"ABC"), -1) << "case is a tertiary difference";
    EXPECT_EQ(compareCollatedTerminated(collator.get(), u"!!", u"!!"), 0);
}

TEST(Collation, JapaneseCollatorTellsHiraganaFromKatakanaOnlyAtTheQuaternaryLevel)
{
    const CollatorPtr collator(openCollator("ja_JP"));
    ASSERT_NE(collator, nullptr);
    EXPECT_NE(compareCollatedTerminated(collator.get(), u"さくら", u"サクラ"), 0);
    UErrorCode status = U_ZERO_ERROR;
    // With the strength cut to tertiary and the case level off, the same two words compare equal.
    // That shows the difference above comes from the settings openCollator chose for Japanese.
    ucol_setStrength(collator.get(), UCOL_TERTIARY);
    ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &status);
    ASSERT_FALSE(U_FAILURE(status));
    EXPECT_EQ(compareCollatedTerminated(collator.get(), u"さくら", u"サクラ"), 0);
}

TEST(Collation, FallbackLocalesOpen)
{
    // ICU falls back to its root rules with a warning; only failures refuse a locale.
    for (const char* locale : {"en_US", "ko_KR", "xx_YY"})
        EXPECT_NE(CollatorPtr(openCollator(locale)), nullptr) << locale;
}

class CollationSqlTest : public MusicDbFixture
{
protected:
    // PreCollateTitle drops the article before the collation compares, so "The Abba Song" is
    // placed by "Abba Song", ahead of "Zoo".
    std::vector<juce::int64> titlesInOrder()
    {
        return queryIds("SELECT track_id FROM tracks ORDER BY PreCollateTitle(title) COLLATE icuCollationTable;");
    }
};

TEST_F(CollationSqlTest, TheConnectionSortsTitlesWithTheCollation)
{
    const auto zoo = addTrack(makeTrack("Zoo"));
    const auto tenYears = addTrack(makeTrack("10 Years"));
    const auto hits = addTrack(makeTrack("#1 Hits"));
    const auto theAbba = addTrack(makeTrack("The Abba Song"));
    EXPECT_EQ(titlesInOrder(), (std::vector<juce::int64>{theAbba, zoo, hits, tenYears}));

    // Latin titles must keep their order when another locale is loaded on the connection already
    // in use.
    database->loadCollation("ja_JP");
    EXPECT_EQ(titlesInOrder(), (std::vector<juce::int64>{theAbba, zoo, hits, tenYears}));
}

TEST_F(CollationSqlTest, CollationLoaderReportsIcuFailures)
{
    // A locale name of 200 characters makes ICU fail to open a collator, unlike an unknown but
    // well-formed name such as xx_YY, which falls back.
    const juce::String tooLong = juce::String::repeatedString("x", 200);
    EXPECT_THROW(database->loadCollation(tooLong), std::exception);
    EXPECT_THROW(queryIds("SELECT icu_load_collation('" + tooLong + "', 'other');"), std::exception);
    EXPECT_EQ(queryIds("SELECT icu_load_collation(NULL, 'other');").size(), 1u);

    // Goes to SQLite directly to read the message text. The string belongs to the caller and is
    // released with sqlite3_free.
    const std::string sql = "SELECT icu_load_collation('" + tooLong.toStdString() + "', 'other');";
    char* error = nullptr;
    EXPECT_NE(sqlite3_exec(database->getConnection(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK);
    ASSERT_NE(error, nullptr);
    // rfind with position 0 is a prefix test, so the exact ICU error name after "U_" stays open.
    EXPECT_EQ(std::string(error).rfind("ICU error: ucol_open(): U_", 0), 0u) << error;
    sqlite3_free(error);
}
