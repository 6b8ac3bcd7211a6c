/*
 * Exercises the log file pruning and cutting, the worker-thread limit and the report of an
 * exception that nothing caught. The log tests work on real files in a folder that freshFolder
 * rebuilds under the home directory, with ages set through the touch command. The limit, the
 * current logger and the string mappings belong to the whole process, so the tests set the limit
 * before relying on it and clear the logger and the mappings after use.
 */
#include "app/commands/FunctionNotImplementedException.h"
#include "app/localisation/LanguageManager.h"
#include "app/startup/LogFiles.h"
#include "app/startup/UnhandledExceptionReport.h"
#include "app/startup/WorkerThreadOption.h"
#include "foundation/errors/RelleException.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/threads/WorkerThreadCount.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
// Whatever the home folder holds under this name is deleted with its contents, so a caller starts
// with an empty folder and must not pass a name whose contents matter.
juce::File freshFolder(const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// Log files named in one order and dated by touch in the reverse order; returns their names,
// oldest first.
juce::StringArray makeDatedLogs(const juce::File& folder, int count)
{
    juce::StringArray oldestFirst;
    for (int i = 0; i < count; ++i)
    {
        // Two digits keep the names in number order when sorted as text. Since that order is the
        // reverse of the ages, deleting by name would remove the wrong files.
        const auto name = "Vantrelle_2020-01-" + juce::String(i + 1).paddedLeft('0', 2) + ".log";
        const auto file = folder.getChildFile(name);
        file.replaceWithText("old");
        // Months count from 0, so this is January 2021, and days past its end run on: with 35
        // files the first is dated day 36, which is 5 February, and the last day 2.
        const auto date = juce::Time(2021, 0, 1 + count - i, 12, 0).formatted("%Y-%m-%d %H:%M");
        runTool("touch", {"-d", date.toStdString(), file.getFullPathName().toStdString()});
        // Each file is a day older than the one before it, so it goes to the front.
        oldestFirst.insert(0, name);
    }
    return oldestFirst;
}
} // namespace

TEST(LogFiles, AllButTheNewest29LogsByModificationTimeAreDeleted)
{
    // 35 is six over the limit, 29 exactly at it.
    for (const int count : {35, 29})
    {
        const auto folder = freshFolder("Logs");
        const auto oldestFirst = makeDatedLogs(folder, count);
        // Two bystanders: a file without the prefix and a folder with a matching name. Both are
        // newer than the logs, so counting either among the 29 would cost one log too many.
        folder.getChildFile("Other.log").replaceWithText("other");
        folder.getChildFile("Vantrelle_dir.log").createDirectory();
        logfiles::deleteOldLogFiles(folder);

        // For 35 files this is 6: indexes 0 to 5 must be gone and 6 to 34 still there. For 29 it
        // is 0.
        const int deleted = std::max(0, count - 29);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(folder.getChildFile(oldestFirst[i]).existsAsFile(), i >= deleted) << oldestFirst[i];
        EXPECT_TRUE(folder.getChildFile("Other.log").existsAsFile());
        EXPECT_TRUE(folder.getChildFile("Vantrelle_dir.log").isDirectory());
    }
}

TEST(LogFiles, ALongLogOfTodayIsCutFromTheFrontBeforeTheNewHeader)
{
    const auto folder = freshFolder("Logs");
    const auto today = juce::Time::getCurrentTime();
    // The name is built from the same time that openDailyLog gets, so a midnight passing during
    // the test makes no difference.
    const auto file = folder.getChildFile("Vantrelle_" + today.formatted("%Y-%m-%d") + ".log");
    std::string text3Mb;
    // The running number makes each line unique, so the kept text can match at one place only.
    for (int i = 0; text3Mb.size() < 3 * 1024 * 1024; ++i)
        text3Mb += "earlier line " + std::to_string(i) + "\n";
    const juce::String lines(text3Mb);
    // The explicit line ending keeps the file's text the same as lines, which the last check
    // compares with.
    file.replaceWithText(lines, false, false, "\n");

    auto logger = logfiles::openDailyLog(folder, today);
    logger.reset();
    const auto text = file.loadFileAsString();
    const int header = text.indexOf("**** Vantrelle editor log file ****");
    // Above 0 means that the header was found and that older text stands before it.
    ASSERT_GT(header, 0);
    // The kept lines end where the logger's separator line of stars begins.
    const auto kept = text.substring(0, text.indexOfChar('*'));
    // Of more than 3 MiB at most 1 MiB stays; the lower bound shows that the cut keeps nearly that
    // much.
    EXPECT_LE(kept.getNumBytesAsUTF8(), 1048576u);
    EXPECT_GT(kept.getNumBytesAsUTF8(), 1000000u);
    // trimEnd drops the line ends before the separator, and one is put back to match the end of
    // lines.
    EXPECT_TRUE(lines.endsWith(kept.trimEnd() + "\n"));
}

TEST(StartUp, TheCpuOptionLimitsTheWorkerCountAndTheReportShowsIt)
{
    const int processors = juce::SystemStats::getNumCpus();
    // "0" and "x" both give one worker, and an empty value leaves all processors in use.
    const struct
    {
        const char* value;
        int workers;
    } cases[] = {{"2", std::min(2, processors)}, {"0", 1}, {"x", 1}, {"", processors}};
    for (const auto& c : cases)
    {
        // Without this reset the limit of the case before would carry over, and the empty value
        // would not show the full count.
        setWorkerThreadLimit(static_cast<unsigned>(processors));
        applyWorkerThreadLimit(c.value);
        EXPECT_EQ(getWorkerThreadCount(), c.workers) << c.value;
        // The line breaks on both sides keep a count of 1 from matching a line that says 16.
        EXPECT_TRUE(logfiles::systemReport().contains("\nNumber of CPUs: " + juce::String(c.workers) + "\n"))
            << c.value;
    }

    setWorkerThreadLimit(static_cast<unsigned>(processors));
    // With two -c options the first one counts.
    VantrelleHolder::getInstance()->setCommandLine("-p file -c 1 -c 2");
    applyWorkerThreadOption(*VantrelleHolder::getInstance());
    EXPECT_EQ(getWorkerThreadCount(), 1);
}

// An exception that reached the message loop: logged with its place, shown in the box its type
// selects, and the program goes on.
TEST(StartUp, EscapedExceptionsAreLoggedAndShownInTheBoxOfTheirType)
{
    const auto folder = freshFolder("languages");
    folder.getChildFile("testish.txt")
        .replaceWithText("language: Testish\n"
                         "\"reinstall_error_title\" = \"T reinstall\"\n"
                         "\"an_error_has_occured_please_reinstall_software\" = \"M reinstall\"\n"
                         "\"function_not_implemented_title\" = \"T missing\"\n"
                         "\"function_not_implmented_message\" = \"M missing\"\n"
                         "\"restart_error_title\" = \"T restart\"\n"
                         "\"an_error_has_occured_please_restart_software\" = \"M restart\"\n");
    lm::LanguageManager languages(folder, folder.getChildFile("none.ttf").getFullPathName());
    languages.setLanguage("Testish");

    const auto resource = ResourceErrorException("Images.cpp", 7).format("%s", "no image");
    const FunctionNotImplementedException notImplemented;
    const std::runtime_error other("broken");
    // The two special types have texts of their own; another std::exception and a null pointer
    // share the restart texts. Null stands for a thrown object that is no std::exception and so
    // has no what().
    const struct
    {
        const std::exception* exception;
        const char* title;
        const char* message;
        juce::String logged;
    } cases[] = {
        {&resource, "T reinstall", "M reinstall", juce::String(resource.what()) + " Main.cpp:42"},
        {&notImplemented, "T missing", "M missing", "function not implemented Main.cpp:42"},
        {&other, "T restart", "M restart", "broken Main.cpp:42"},
        {nullptr, "T restart", "M restart", "Non-standard error, Main.cpp:42"},
    };
    for (const auto& c : cases)
    {
        RecordingMessageBoxes boxes;
        CapturingLogger logger;
        juce::Logger::setCurrentLogger(&logger);
        reportUnhandledException(c.exception, "Main.cpp", 42);
        // The logger is a local of this loop, so it is detached before the assertions, which may
        // leave the test early.
        juce::Logger::setCurrentLogger(nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, c.title);
        EXPECT_EQ(boxes.shown[0].message, c.message);
        ASSERT_EQ(logger.lines.size(), 1);
        // The start and the end are fixed; what lies between them is left open.
        EXPECT_TRUE(logger.lines[0].startsWith("ERR ** ")) << logger.lines[0];
        EXPECT_TRUE(logger.lines[0].endsWith(" ** " + c.logged)) << logger.lines[0];
    }
    juce::LocalisedStrings::setCurrentMappings(nullptr);
}
