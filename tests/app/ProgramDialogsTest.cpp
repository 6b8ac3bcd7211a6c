// The preferences and the test-dialog catalogue opened in the running program, under the test's
// display: an unticked "Normalize Audio" is saved to the settings file and shown again at the next
// start, and the catalogue's key opens its first box whether or not its menu item is shown.
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "tests/app/ProgramRuns.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace programdialogs
{
const std::string preferencesName = "Preferences";
// The catalogue's first box, by its English title ("firmware_to_old_upgrade_title").
const std::string firstCatalogueBoxName = "Firmware";

// The preferences dialog's controls measure 290 x 155 dialog units at 1.5 and 1.625 pixels per unit.
constexpr double pixelsPerUnitX = 1.5, pixelsPerUnitY = 1.625;
constexpr int controlsWidth = 435, controlsHeight = 252;

int pixelsX(double units)
{
    return static_cast<int>(std::lround(units * pixelsPerUnitX));
}

int pixelsY(double units)
{
    return static_cast<int>(std::lround(units * pixelsPerUnitY));
}

// Does what opens the window of that name until it shows: a key or click that comes before the main
// window took the keyboard and the pointer is lost. The dialogs are modal, so a repeated opening
// opens no second one; Escape closes a menu that an attempt left open.
std::string openWith(ProgramUnderTest& running, const std::string& name, const std::function<void()>& open)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        open();
        try
        {
            return running.waitForWindow(name, 6);
        }
        catch (const std::runtime_error&)
        {
            runToolQuietly("xdotool", {"key", "Escape"});
        }
    }
    throw std::runtime_error(name + " did not open");
}

// Edit > Preferences: a click on "Edit", the menu bar's second title (inside the window, below its
// 17-pixel title bar and 4-pixel border), then Up picks the menu's last item and Return chooses it
// (the keys go to the open menu, which has the keyboard).
void chooseEditPreferences(const std::string& window)
{
    xtools::click(window, 4 + 63, 21 + 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    runToolQuietly("xdotool", {"key", "Up", "Return"});
}

// Where the controls start inside the dialog window: at its bottom, inside a frame of equal sides.
std::pair<int, int> controlsOffset(const xtools::Geometry& dialog)
{
    const int frame = (dialog.width - controlsWidth) / 2;
    return {frame, dialog.height - frame - controlsHeight};
}

// The normalisation box's check square (box 102 at 7, 35, 10 units high), in screen pixels.
xtools::Geometry normaliseSquare(const std::string& dialog)
{
    const auto geometry = xtools::windowGeometry(dialog);
    const auto [left, top] = controlsOffset(geometry);
    return {geometry.x + left + pixelsX(7), geometry.y + top + pixelsY(35), pixelsY(10), pixelsY(10)};
}

// A fingerprint of the region's pixels in the image (ImageMagick's signature).
std::string signatureOf(const std::filesystem::path& image, const xtools::Geometry& region)
{
    const auto crop = std::to_string(region.width) + "x" + std::to_string(region.height) + "+" +
                      std::to_string(region.x) + "+" + std::to_string(region.y);
    return runTool("convert", {image.string(), "-crop", crop, "+repage", "-format", "%#", "info:"});
}

// The region's fingerprint on the display once it is drawn (more than one colour, the same in two
// shots in a row) and no longer equal to unlike, or the last one after 10 s: the first shots may
// come before the paint.
std::string signatureOnceDrawn(const xtools::Geometry& region, const std::string& unlike = {})
{
    const auto shot = programruns::home() / "preferences.png";
    std::string signature, previous;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        xtools::screenshot(shot);
        previous = std::exchange(signature, signatureOf(shot, region));
        if (signature == previous && signature != unlike && xtools::colourCount(shot, region) > 1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return signature;
}

// A click well right of the text inside box 102's rectangle (7, 35, 222 x 10 units).
void clickNormaliseBox(const std::string& dialog)
{
    const auto [left, top] = controlsOffset(xtools::windowGeometry(dialog));
    xtools::click(dialog, left + pixelsX(7 + 200), top + pixelsY(35 + 5));
}
} // namespace programdialogs

// Each start opens the preferences, clicks the normalisation box, saves and quits: the first
// through Edit > Preferences, the second by its key. The box shown at the second start differs from
// the first start's ticked one, and a click there ticks it again.
TEST(ProgramDialogsGui, AnUntickedNormaliseBoxIsSavedToTheSettingsAndShownAtTheNextStart)
{
    struct Start
    {
        const char* opening;
        std::function<void(const std::string&)> open;
        std::string saved;
    };
    const std::vector<Start> starts{
        {"Edit > Preferences", programdialogs::chooseEditPreferences, "0"},
        {"ctrl+,", [](const std::string& window) { xtools::key(window, "ctrl+comma"); }, "1"},
    };
    std::string tickedAtFirstStart;
    for (const auto& start : starts)
    {
        SCOPED_TRACE(start.opening);
        ProgramUnderTest running(programruns::program);
        const auto window = running.waitForWindow(programruns::mainWindowName, 60);
        const auto dialog = programdialogs::openWith(running, programdialogs::preferencesName,
                                                     [&] { start.open(window); });
        const auto square = programdialogs::normaliseSquare(dialog);
        const auto shown = programdialogs::signatureOnceDrawn(square);
        if (tickedAtFirstStart.empty())
            tickedAtFirstStart = shown;
        else
            EXPECT_NE(shown, tickedAtFirstStart) << "the box is shown unticked at the next start";

        programdialogs::clickNormaliseBox(dialog);
        EXPECT_NE(programdialogs::signatureOnceDrawn(square, shown), shown) << "the click turned the box";
        // Return presses Save whatever has the focus.
        programruns::answerUntilClosed(programdialogs::preferencesName, [&] { xtools::key(dialog, "Return"); });
        programruns::quit(running, window);
        EXPECT_EQ(programruns::storedSetting("UseNormalization"), start.saved);
    }
}

// The catalogue runs to its first box by its key with and without its File menu item; the program
// is ended by the test (the catalogue is long, and closing it in turn is the catalogue's own test).
TEST(ProgramDialogsGui, TheTestDialogsKeyOpensTheCatalogueWhetherOrNotItsMenuItemIsShown)
{
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "menu item shown" : "menu item hidden");
        settings::getUserSettings().setValue(settings::keys::showTestDialogs, shown);
        settings::closeUserSettings();
        ProgramUnderTest running(programruns::program);
        const auto window = running.waitForWindow(programruns::mainWindowName, 60);
        EXPECT_NO_THROW(programdialogs::openWith(running, programdialogs::firstCatalogueBoxName,
                                                 [&] { xtools::key(window, "ctrl+9"); }));
    }
}
