/*
 * Writes small language files into a temporary folder, builds a language manager on that folder
 * and checks which translations, locale, font and error texts come out. The manager reads the
 * folder when it is built, so each test writes its files first, then calls manager() and then
 * setLanguage(). The chosen language takes effect through JUCE's process-wide string mappings,
 * which TRANS reads, so the fixture clears them before and after each test. Some tests also swap
 * the process-wide logger for a capturing one and put null back before checking what it caught.
 */
#include "app/localisation/LanguageManager.h"
#include "app/native/SystemFonts.h"
#include "app/startup/UnhandledExceptionReport.h"
#include "foundation/logging/Logger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own languages folder; no language is current at the start.
class LanguageManagerTest : public testing::Test
{
protected:
    // The mappings are global to the process, so a language chosen by an earlier test would
    // otherwise still answer TRANS here.
    LanguageManagerTest() { juce::LocalisedStrings::setCurrentMappings(nullptr); }
    ~LanguageManagerTest() override { juce::LocalisedStrings::setCurrentMappings(nullptr); }

    void writeLanguage(const juce::String& fileName, const juce::String& text, bool byteOrderMark = false)
    {
        const auto file = folder.getChildFile(fileName);
        // A JUCE FileOutputStream opens an existing file at its end, so without the delete a
        // second write of the same name would append to the old text.
        file.deleteFile();
        juce::FileOutputStream out(file);
        if (byteOrderMark)
            out.write("\xef\xbb\xbf", 3);
        // The two false arguments ask for UTF-8 without a byte order mark, so the only mark in a
        // file is the one written by hand above.
        out.writeText(text, false, false, "\n");
    }

    static juce::String languageText(const juce::String& name, const juce::String& countries,
                                     const juce::String& greeting)
    {
        // Two header lines come first, then one quoted pair. For English, en and hello the last
        // line reads "greeting" = "hello".
        return "language: " + name + "\ncountries: " + countries + "\n\"greeting\" = \"" + greeting + "\"\n";
    }

    lm::LanguageManager manager() { return lm::LanguageManager(folder, native::arialFontFile()); }

    // createTempFile only picks an unused name and creates nothing, which is why SetUp has to make
    // the directory before a test can write into it.
    juce::File folder = juce::File::createTempFile("languages");
    void SetUp() override { folder.createDirectory(); }
};
} // namespace

TEST_F(LanguageManagerTest, AByteOrderMarkIsSkippedAndOfTwoFilesOfOneLanguageTheLaterByNameWins)
{
    writeLanguage("a_english.txt", languageText("English", "en", "from a"), true);
    writeLanguage("b_english.txt", languageText("English", "en", "from b"), true);
    writeLanguage("c_deutsch.txt", languageText("Deutsch", "de", "Hallo"));
    auto languages = manager();
    languages.setLanguage("English");
    EXPECT_EQ(TRANS("greeting"), "from b");
    // The lower-case name still finds the file that declares itself as Deutsch, so the lookup
    // ignores case.
    languages.setLanguage("deutsch");
    EXPECT_EQ(TRANS("greeting"), "Hallo");
}

TEST_F(LanguageManagerTest, TheFirstCountryCodeSelectsTheLocale)
{
    const struct
    {
        const char* countries;
        const char* locale;
    } cases[] = {{"jp", "ja_JP"}, {"kr us", "ko_KR"}, {"de", "en_US"}, {"", "en_US"}, {"en jp", "en_US"}};
    for (const auto& c : cases)
    {
        writeLanguage("english.txt", languageText("English", c.countries, "hello"));
        // A fresh manager is needed for each case, because the country list comes from the file as
        // it was when the manager was built.
        auto languages = manager();
        languages.setLanguage("English");
        EXPECT_EQ(languages.getLocaleName(), c.locale) << c.countries;
    }
}

TEST_F(LanguageManagerTest, ANameThatIsNotInstalledSelectsEnglish)
{
    writeLanguage("english.txt", languageText("English", "en", "hello"));
    writeLanguage("deutsch.txt", languageText("Deutsch", "de", "Hallo"));
    auto languages = manager();
    int index = 0;
    EXPECT_EQ(languages.getLanguageNames(index), juce::StringArray({"Deutsch", "English"}));
    // Before a language is set the names are already listed, in alphabetical order, but the index
    // is -1 because none is current.
    EXPECT_EQ(index, -1);
    for (const char* name : {"Klingon", ""})
    {
        languages.setLanguage(name);
        EXPECT_EQ(languages.getCurrentLanguage(), "English");
        EXPECT_EQ(TRANS("greeting"), "hello");
        languages.getLanguageNames(index);
        // English is second in the sorted list, so its index is 1. The index comes back through
        // the reference argument, not the return value.
        EXPECT_EQ(index, 1);
    }
}

TEST_F(LanguageManagerTest, WithoutAnEnglishFileAnUninstalledNameThrows)
{
    writeLanguage("deutsch.txt", languageText("Deutsch", "de", "Hallo"));
    auto languages = manager();
    EXPECT_THROW(languages.setLanguage("Klingon"), std::exception);
}

// With no language there is nothing to translate the box's keys with: its texts are built in and
// name what did not load.
TEST_F(LanguageManagerTest, WithoutALanguageTheBoxIsInEnglishAndNamesTheFileOrFolder)
{
    const auto english = folder.getChildFile("english.txt");
    const struct
    {
        const char* name;
        // Runs between building the manager and choosing a language, so a file can be known to the
        // manager and yet be gone when it is loaded.
        std::function<void()> breakAfterScan;
        juce::String message;
    } cases[] = {
        {"none installed", [] {},
         "No language file is installed in \"" + folder.getFullPathName() + "\". Please reinstall the software."},
        {"file gone", [&] { english.deleteFile(); },
         "The language file \"" + english.getFullPathName() + "\" cannot be loaded. Please reinstall the software."},
    };
    for (const auto& c : cases)
    {
        // The first case needs an empty folder, so the file is written only when the second case
        // is reached. Swapping the cases would leave no difference between their setups.
        if (juce::String(c.name) == "file gone")
            writeLanguage("english.txt", languageText("English", "en", "hello"));
        auto languages = manager();
        c.breakAfterScan();
        try
        {
            languages.setLanguage("");
            ADD_FAILURE() << c.name << ": no error";
        }
        catch (const std::exception& error)
        {
            RecordingMessageBoxes boxes;
            CapturingLogger logger;
            // The logger is a local object behind a global pointer. Null is put back before the
            // first ASSERT, since a failing ASSERT returns from the test and would leave the
            // pointer dangling.
            juce::Logger::setCurrentLogger(&logger);
            reportUnhandledException(&error, "Main.cpp", 42);
            juce::Logger::setCurrentLogger(nullptr);
            ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
            EXPECT_EQ(boxes.shown[0].title, "Language file error") << c.name;
            EXPECT_EQ(boxes.shown[0].message, c.message) << c.name;
            ASSERT_EQ(logger.lines.size(), 1) << c.name;
            // Only the end of the line is compared, so whatever the log puts in front of the
            // message does not matter. The file and line are those passed to the report above.
            EXPECT_TRUE(logger.lines[0].endsWith(c.message + " Main.cpp:42")) << logger.lines[0];
        }
    }
}

TEST_F(LanguageManagerTest, KeysTranslateToThemselvesBeforeALanguageAndWhenTheLanguageLacksThem)
{
    writeLanguage("english.txt", languageText("English", "en", "hello"));
    auto languages = manager();
    EXPECT_EQ(TRANS("greeting"), "greeting");
    EXPECT_EQ(languages.getLocaleName(), "en_US");
    languages.setLanguage("English");
    EXPECT_EQ(TRANS("greeting"), "hello");
    // A loaded language does not change the fallback: a key it lacks still comes back as itself.
    EXPECT_EQ(TRANS("farewell"), "farewell");
}

TEST_F(LanguageManagerTest, AMissingFontLeavesNoFontFileAndIsLogged)
{
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    const juce::String missing = folder.getChildFile("arial.ttf").getFullPathName();
    // The font is looked for during construction, so the logger has to be in place before this
    // line and can be taken away right after it.
    lm::LanguageManager languages(folder, missing);
    juce::Logger::setCurrentLogger(nullptr);
    EXPECT_EQ(languages.getFontFile(), "");
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].startsWith("ERR ** ")) << logger.lines[0];
    EXPECT_TRUE(logger.lines[0].endsWith("Could not load font: " + missing)) << logger.lines[0];
}

TEST_F(LanguageManagerTest, TheProgramsFontIsTheFileFontconfigGivesForArial)
{
    auto languages = manager();
    EXPECT_TRUE(languages.getFontFile().endsWith("LiberationSans-Regular.ttf")) << languages.getFontFile();
}

TEST_F(LanguageManagerTest, LinesAreMeasuredSeparatelyAndTheirWidthsAdded)
{
    auto languages = manager();
    const auto font = languages.getFontFile();
    // The engine must hold the font at size 20 before single widths can be asked for, as the
    // expected values below come from the same engine.
    ASSERT_TRUE(aggfonts::loadFont(languages.getFontEngine(), font, 20.0));
    const double ab = aggfonts::advanceWidth(languages.getFontCacheManager(), "ab");
    const double cd = aggfonts::advanceWidth(languages.getFontCacheManager(), "cd");
    EXPECT_GT(ab, 0.0);
    // The three spaces before cd add nothing, and rounding up happens once, after the sum. Widths
    // of 20.4 and 19.3 would give 40, whereas rounding each line first would give 41.
    EXPECT_EQ(lm::measureTextWidth(languages, "ab\n   cd", font, 20.0), static_cast<int>(std::ceil(ab + cd)));
    // A font that cannot be loaded gives a width of 0 rather than an error.
    EXPECT_EQ(lm::measureTextWidth(languages, "ab", folder.getChildFile("none.ttf").getFullPathName(), 20.0), 0);
}
