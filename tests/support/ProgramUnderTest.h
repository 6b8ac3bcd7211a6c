#pragma once

#include <boost/process/child.hpp>

#include <filesystem>
#include <string>
#include <vector>

// The program run as a child process for a window test, under the display that xvfb-run gives the
// test (scripts/test; ctest label "gui"), in the test main's fresh HOME:
//     ProgramUnderTest program(VANTRELLE_PROGRAM, {"-c", "2"});
//     const auto window = program.waitForWindow("Vantrelle Editor");
//     xtools::key(window, "ctrl+q");
//     EXPECT_EQ(program.waitForExit(10), 0);
// Its standard error goes to a file that errorOutput() reads. A program still running when the
// object goes is killed.
class ProgramUnderTest
{
public:
    ProgramUnderTest(const std::filesystem::path& program, const std::vector<std::string>& arguments = {});
    ~ProgramUnderTest();

    // The id of the first visible window of that name, waiting up to seconds; throws when none
    // appears.
    std::string waitForWindow(const std::string& name, int seconds = 10);
    // The exit code, or -1 when the program is still running after seconds.
    int waitForExit(int seconds);
    bool running();
    std::string errorOutput() const;

private:
    std::filesystem::path errorFile;
    boost::process::child process;
};

// A copy of the program in a folder of its own, with an empty resource folder beside it, for tests
// that change what the program finds there. Returns the copy's path.
std::filesystem::path copyProgramWithOwnResources(const std::filesystem::path& program,
                                                  const std::filesystem::path& folder);

// The X tools that drive and judge windows: xdotool and ImageMagick.
namespace xtools
{
struct Geometry
{
    int x, y, width, height;
};

Geometry windowGeometry(const std::string& window);
// Sends keys (xdotool's names, e.g. "ctrl+q") to the window.
void key(const std::string& window, const std::string& keys);
// A left click at (x, y) inside the window.
void click(const std::string& window, int x, int y);
// The pointer to (x, y) inside the window.
void mouseMove(const std::string& window, int x, int y);
// The left button pressed or released where the pointer is.
void buttonDown();
void buttonUp();
// A left-button drag inside the window from one point to another, through its middle.
void drag(const std::string& window, int fromX, int fromY, int toX, int toY);
void moveWindow(const std::string& window, int x, int y);
void resizeWindow(const std::string& window, int width, int height);

// A screenshot of the whole display, as ImageMagick's import takes it.
void screenshot(const std::filesystem::path& file);
// The colour at (x, y) of an image file as ImageMagick reads it: six upper-case hex digits.
std::string pixelColour(const std::filesystem::path& image, int x, int y);
// How many different colours the region of an image file holds, as ImageMagick counts them.
int colourCount(const std::filesystem::path& image, Geometry region);
} // namespace xtools
