/*
 * Starts a program as a child process and works its windows from outside through command-line X
 * tools. A test typically takes a window id from waitForWindow(), hands it to the xtools
 * functions, and then asks for the exit code or the error output. Most tools run through runXTool,
 * which throws on failure; key() and click() ignore failure, because the window may close under
 * them.
 */
#include "tests/support/ProgramUnderTest.h"

#include "tests/support/ToolRunner.h"

#include <boost/process.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bp = boost::process;

namespace
{
// Every X tool call is bounded: a window that never appears or moves fails the test, not the run.
std::string runXTool(const std::string& tool, const std::vector<std::string>& arguments)
{
    // The first argument is the time limit in seconds for the timeout command, which then runs the
    // tool itself.
    std::vector<std::string> bounded{"10", tool};
    bounded.insert(bounded.end(), arguments.begin(), arguments.end());
    try
    {
        return runTool("timeout", bounded);
    }
    catch (const std::runtime_error& failure)
    {
        // Names the tool and its first argument in the message, as in "xdotool windowmove: ...",
        // so callers must pass at least one argument.
        throw std::runtime_error(tool + " " + arguments.front() + ": " + failure.what());
    }
}

std::filesystem::path freshErrorFile()
{
    // Counts through the whole test process, so that programs started one after another or side by
    // side get separate files. HOME must be set.
    static int count = 0;
    return std::filesystem::path(std::getenv("HOME")) / ("program-stderr-" + std::to_string(++count) + ".txt");
}
} // namespace

ProgramUnderTest::ProgramUnderTest(const std::filesystem::path& program, const std::vector<std::string>& arguments)
    : errorFile(freshErrorFile()),
      process(program.string(), bp::args(arguments), bp::std_out > bp::null, bp::std_err > errorFile.string())
{
}

ProgramUnderTest::~ProgramUnderTest()
{
    // A program still running is ended here, so a test that stops early leaves none behind.
    if (running())
    {
        process.terminate();
    }
    // Collects the exit status of the child, whether it was terminated above or had ended by
    // itself.
    if (process.valid() && process.joinable())
        process.wait();
}

std::string ProgramUnderTest::waitForWindow(const std::string& name, int seconds)
{
    // The anchors demand the whole title: "Main" does not match "Main 2". The name is used as a
    // regular expression, so characters such as "(" have their pattern meaning.
    const auto found =
        runTool("timeout", {std::to_string(seconds), "xdotool", "search", "--sync", "--onlyvisible",
                            "--name", "^" + name + "$"});
    // A key sent the instant the window appears was now and then lost: the window gets a moment first.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The search prints one id per line; the first is taken when several windows match.
    return found.substr(0, found.find('\n'));
}

int ProgramUnderTest::waitForExit(int seconds)
{
    // After -1 the program is still running, and the caller may wait again.
    if (!process.wait_for(std::chrono::seconds(seconds)))
        return -1;
    return process.exit_code();
}

bool ProgramUnderTest::running()
{
    return process.valid() && process.running();
}

std::string ProgramUnderTest::errorOutput() const
{
    // Reads the file afresh at each call, so while the program runs this gives what has been
    // written so far.
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path copyProgramWithOwnResources(const std::filesystem::path& program,
                                                  const std::filesystem::path& folder)
{
    // The copy sits in bin with a Resources folder beside it, whose languages folder is made but
    // not filled.
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "Resources" / "languages");
    const auto copy = folder / "bin" / program.filename();
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

namespace xtools
{
Geometry windowGeometry(const std::string& window)
{
    std::istringstream lines(runXTool("xdotool", {"getwindowgeometry", "--shell", window}));
    Geometry geometry{};
    for (std::string line; std::getline(lines, line);)
    {
        // The tool prints lines such as "WIDTH=640". Names not asked for below are passed over,
        // though their values must be numbers too.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const auto name = line.substr(0, equals);
        const int value = std::stoi(line.substr(equals + 1));
        if (name == "X") geometry.x = value;
        else if (name == "Y") geometry.y = value;
        else if (name == "WIDTH") geometry.width = value;
        else if (name == "HEIGHT") geometry.height = value;
    }
    return geometry;
}

void key(const std::string& window, const std::string& keys)
{
    // A key that closes the window makes xdotool fail on the key releases that follow; what the key
    // did is judged by the caller.
    runToolQuietly("timeout", {"10", "xdotool", "key", "--window", window, keys});
}

void click(const std::string& window, int x, int y)
{
    // Like a key, a click that closes the window can leave xdotool failing afterwards.
    runToolQuietly("timeout", {"10", "xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                               "click", "1"});
}

void mouseMove(const std::string& window, int x, int y)
{
    // The coordinates count from the window's top left corner, not the screen's.
    runXTool("xdotool", {"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
}

void buttonDown()
{
    // Acts wherever the pointer is, so a mouseMove has to come first.
    runXTool("xdotool", {"mousedown", "1"});
}

void buttonUp()
{
    runXTool("xdotool", {"mouseup", "1"});
}

void drag(const std::string& window, int fromX, int fromY, int toX, int toY)
{
    mouseMove(window, fromX, fromY);
    buttonDown();
    // The stop halfway gives the window a movement with the button held before the final one: from
    // (10, 10) to (50, 30) it passes (30, 20).
    mouseMove(window, (fromX + toX) / 2, (fromY + toY) / 2);
    mouseMove(window, toX, toY);
    buttonUp();
}

void moveWindow(const std::string& window, int x, int y)
{
    // With --sync the tool waits for the window to move, so a geometry read afterwards is the new
    // one.
    runXTool("xdotool", {"windowmove", "--sync", window, std::to_string(x), std::to_string(y)});
}

void resizeWindow(const std::string& window, int width, int height)
{
    runXTool("xdotool", {"windowsize", "--sync", window, std::to_string(width), std::to_string(height)});
}

void screenshot(const std::filesystem::path& file)
{
    runXTool("import", {"-window", "root", file.string()});
}

std::string pixelColour(const std::filesystem::path& image, int x, int y)
{
    return runXTool("convert", {image.string(), "-format",
                               "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"});
}

int colourCount(const std::filesystem::path& image, Geometry region)
{
    // A region 20 wide and 10 high at (5, 6) becomes "20x10+5+6". The %k format below then prints
    // the number of different colours within it.
    const auto crop = std::to_string(region.width) + "x" + std::to_string(region.height) + "+"
                      + std::to_string(region.x) + "+" + std::to_string(region.y);
    return std::stoi(runXTool("convert", {image.string(), "-crop", crop, "+repage", "-format", "%k", "info:"}));
}
} // namespace xtools
