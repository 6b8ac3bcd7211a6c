/*
 * Runs revealInExplorer against fake gdbus and xdg-open scripts and compares the arguments they
 * recorded. Each test decides which programs exist and what status they exit with, then calls
 * revealInExplorer and polls for the record files, as a started program may still be running when
 * the call returns.
 */
#include "foundation/osal/FileManagerReveal.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Stands in for the desktop's programs: PATH holds only a folder of scripts that record their
// arguments, one a line, so the test sees exactly what reached them.
class FileManagerRevealTest : public ::testing::Test
{
protected:
    // Members initialise in declaration order, so home has to come before bin and track, and bin
    // before path.
    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const juce::File bin = home.getChildFile("bin");
    const juce::String track = home.getFullPathName() + juce::String::fromUTF8("/My \"mix\", it's [1] $(x) \xc3\xa9.mp3");

    const ScopedEnvironmentVariable path{"PATH", bin.getFullPathName().toStdString()};

    void SetUp() override { bin.createDirectory(); }

    void fakeProgram(const juce::String& name, int exitStatus)
    {
        const auto script = bin.getChildFile(name);
        const auto record = home.getChildFile(name + ".args").getFullPathName();
        // The arguments go to a .tmp file that is then renamed, so argumentsOf, which waits for
        // the final name, cannot read a half-written record. mv is called by its full path because
        // PATH holds no system folder.
        script.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record
                               + ".tmp'\n/bin/mv '" + record + ".tmp' '" + record + "'\nexit "
                               + juce::String(exitStatus) + "\n", false, false, "\n");
        script.setExecutePermission(true);
    }

    // The recorded arguments, waiting up to 5 s for a program that runs on its own.
    std::vector<std::string> argumentsOf(const juce::String& name)
    {
        const auto record = home.getChildFile(name + ".args");
        // If the program never ran, the loop gives up and the result is an empty vector, so the
        // comparison fails instead of hanging.
        for (int waited = 0; !record.existsAsFile() && waited < 5000; waited += 10)
            juce::Thread::sleep(10);
        juce::StringArray lines;
        record.readLines(lines);
        // With false, lines made only of blanks are kept and just the truly empty ones go, so an
        // empty argument would not show up in the result.
        lines.removeEmptyStrings(false);
        std::vector<std::string> arguments;
        for (const auto& line : lines)
            arguments.push_back(line.toStdString());
        return arguments;
    }
};
} // namespace

TEST_F(FileManagerRevealTest, ShowItemsOverDBusWithAnEscapedFileUri)
{
    fakeProgram("gdbus", 0);
    fakeProgram("xdg-open", 0);
    revealInExplorer(track);
    // The slash stays and é becomes its two UTF-8 bytes, %C3%A9. The apostrophe has to become %27,
    // as the URI is passed inside single quotes and a raw one would end that string early.
    const auto uri = "file://" + home.getFullPathName().toStdString()
                     + "/My%20%22mix%22%2C%20it%27s%20%5B1%5D%20%24%28x%29%20%C3%A9.mp3";
    EXPECT_EQ(argumentsOf("gdbus"),
              std::vector<std::string>({"call", "--session", "--timeout", "5", "--dest", "org.freedesktop.FileManager1",
                                 "--object-path", "/org/freedesktop/FileManager1", "--method",
                                 "org.freedesktop.FileManager1.ShowItems", "['" + uri + "']"}));
    EXPECT_FALSE(home.getChildFile("xdg-open.args").exists()) << "no fallback after a successful call";
}

TEST_F(FileManagerRevealTest, WithoutTheServiceOpensTheContainingFolder)
{
    // Exit status 1 stands for a failed D-Bus call. xdg-open then gets the parent folder, here
    // home, and not the track itself.
    fakeProgram("gdbus", 1);
    fakeProgram("xdg-open", 0);
    revealInExplorer(track);
    EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{home.getFullPathName().toStdString()});
}

TEST_F(FileManagerRevealTest, MissingProgramsAreIgnored)
{
    // The bin folder is empty here, so neither program can be started.
    EXPECT_NO_THROW(revealInExplorer(track));
}
