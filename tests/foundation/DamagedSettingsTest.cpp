// Settings files that cannot be read: kept aside as they are, logged, and the defaults used.
#include "foundation/logging/Logger.h"
#include "foundation/settings/DamagedSettings.h"
#include "tests/foundation/support/WrittenSettings.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

namespace
{
std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

void writeBytes(const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    file.replaceWithData(bytes.data(), bytes.size());
}

// Opens the settings as the program does, but gives up after 10 s: a reader blocked on a FIFO is
// let go by opening its other end.
bool openedWithin10Seconds()
{
    // The opening runs on its own thread because a blocked open cannot be interrupted from the
    // thread it blocks.
    auto opening = std::async(std::launch::async, [] { settings::getUserSettings(); });
    if (opening.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    // O_NONBLOCK keeps this open from blocking in its turn: with no reader on the FIFO it fails at
    // once. With one, the open and close give the reader end of file, and it returns.
    const int writer = ::open(settings::userSettingsFile().getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    ::close(writer);
    // The opening must have ended before the caller goes on to clear the folder under it.
    opening.wait();
    return false;
}
} // namespace

class DamagedSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setLogLevel(0);
        juce::Logger::setCurrentLogger(&logger);
    }
    void TearDown() override
    {
        // Closed while the logger is still set and the folder still there, so that nothing open
        // outlives either.
        settings::closeUserSettings();
        // JUCE does not own the current logger, so it must be unset before the fixture destroys
        // its member.
        juce::Logger::setCurrentLogger(nullptr);
        settings::userSettingsFile().getParentDirectory().deleteRecursively();
    }

    CapturingLogger logger;
};

TEST_F(DamagedSettingsTest, AnUnreadableFileIsKeptAsItWasTheWarningLoggedAndTheDefaultsWritten)
{
    const auto file = settings::userSettingsFile();
    const auto written = writeProgramSettings();
    // One lost character in an otherwise complete file: the damage is small, yet the whole file
    // has to be set aside.
    auto missingSlash = written;
    const auto slash = std::find(missingSlash.begin(), missingSlash.end(), '/');
    missingSlash.erase(slash);
    std::string nested;
    // 200000 opening tags of 7 characters make 1.4 million bytes, deep enough to exhaust the stack
    // of a recursive parser. None is closed, yet the expected cause is the depth, so the depth
    // limit must be noticed before the missing ends are.
    for (int i = 0; i < 200000; ++i)
        nested += "<VALUE>";
    const struct
    {
        const char* name;
        std::function<void()> make;
        const char* cause;
        // False for the FIFO and the folder, which have no contents to compare; reading the FIFO
        // here would block.
        bool keptAsBytes;
    } cases[] = {
        {"missing slash", [&] { writeBytes(file, missingSlash); }, "it is not a settings file", true},
        {"200000 levels", [&] { writeBytes(file, bytesOf("<PROPERTIES>" + nested)); }, "nested deeper than 128", true},
        {"empty", [&] { ASSERT_TRUE(file.create().wasOk()); }, "it is not a settings file", true},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.getFullPathName().toRawUTF8(), 0600), 0); }, "not a regular file", false},
        {"folder", [&] { file.createDirectory(); }, "not a regular file", false},
    };
    for (const auto& c : cases)
    {
        // A fresh folder for each case, since a file kept by the case before would give this one a
        // numbered name.
        file.getParentDirectory().deleteRecursively();
        file.getParentDirectory().createDirectory();
        logger.lines.clear();
        c.make();
        // Taken before the opening, which moves the file away.
        const auto before = c.keptAsBytes ? fileBytes(file) : std::vector<std::uint8_t>();

        // Stops the test here on a timeout, as the calls below open the settings again without a
        // time limit.
        ASSERT_TRUE(openedWithin10Seconds()) << c.name;
        EXPECT_EQ(settings::getUserSettings().getValue(settings::keys::language), "") << c.name;
        settings::closeUserSettings();

        const auto kept = damagedSettingsFiles();
        ASSERT_EQ(kept.size(), 1) << c.name;
        EXPECT_EQ(kept[0].getFileName(),
                  "Vantrelle.config.damaged-" + juce::Time::getCurrentTime().formatted("%Y-%m-%d")) << c.name;
        if (c.keptAsBytes)
        {
            EXPECT_EQ(fileBytes(kept[0]), before) << c.name;
        }
        // Exactly one line: the warning is neither repeated nor joined by other messages.
        ASSERT_EQ(logger.lines.size(), 1) << c.name;
        EXPECT_TRUE(logger.lines[0].startsWith("WRN ** ")) << logger.lines[0];
        EXPECT_TRUE(logger.lines[0].contains(c.cause)) << logger.lines[0];
        EXPECT_TRUE(logger.lines[0].contains("kept as " + kept[0].getFullPathName())) << logger.lines[0];
        // The file in its place is new and well-formed.
        settings::getUserSettings().setValue(settings::keys::language, "Deutsch");
        // Closing comes before the checks because they look at the file on disk, not at the
        // settings in memory.
        settings::closeUserSettings();
        EXPECT_TRUE(file.existsAsFile()) << c.name;
        // xmllint is a parser independent of the program, so a fault shared by the program's own
        // reader and writer would still show. It must be installed where the tests run.
        EXPECT_TRUE(runToolQuietly("xmllint", {"--noout", file.getFullPathName().toStdString()})) << c.name;
    }
}

TEST_F(DamagedSettingsTest, AReadableFileIsLeftInPlaceAndASecondDamagedOneOnTheSameDayIsNumbered)
{
    const auto file = settings::userSettingsFile();
    const auto written = writeProgramSettings();
    // The name mixes non-ASCII letters with characters that XML has to escape.
    EXPECT_EQ(settings::getUserSettings().getValue(settings::keys::userName), juce::String::fromUTF8("Grüße & <Co>"));
    settings::closeUserSettings();
    // Opening and closing without a change must leave the file the same byte for byte.
    EXPECT_EQ(fileBytes(file), written);
    EXPECT_TRUE(damagedSettingsFiles().isEmpty());
    EXPECT_TRUE(logger.lines.isEmpty());

    // One time for both rounds, so that the two names carry the same date and the second needs its
    // number.
    const auto today = juce::Time::getCurrentTime();
    for (const char* suffix : {"", "_2"})
    {
        // Written anew in each round, because keeping the file aside moves it away.
        writeBytes(file, bytesOf("<PROPERTIES"));
        EXPECT_EQ(settings::keepDamagedSettingsAside(file, today).getFileName(),
                  "Vantrelle.config.damaged-" + today.formatted("%Y-%m-%d") + suffix);
    }
    // Setting a file aside puts nothing in its place; the new file in the test above comes from
    // opening and closing the settings.
    EXPECT_FALSE(file.exists());
}
