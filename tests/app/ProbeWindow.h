#pragma once

#include "app/VantrelleLookAndFeel.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Windows of the test's own process under its display, driven with xdotool and judged from
// screenshots. Make a WindowTestProcess first.
namespace probe_window
{
// Lets queued messages (painting, asynchronous notifications) run for a while.
inline void letMessagesRun(int milliseconds = 300)
{
    runMessagesUntil([] { return false; }, milliseconds);
}

// A left-button drag from one point of the window to another in four steps, letting the window see
// each, as a hand would.
inline void dragInSteps(const std::string& window, juce::Point<int> from, juce::Point<int> to)
{
    xtools::mouseMove(window, from.x, from.y);
    letMessagesRun(100);
    xtools::buttonDown();
    letMessagesRun(100);
    for (int step = 1; step <= 4; ++step)
    {
        const auto at = from + (to - from) * step / 4;
        xtools::mouseMove(window, at.x, at.y);
        letMessagesRun(100);
    }
    xtools::buttonUp();
    letMessagesRun(300);
}

// The program's look as the default for the windows made while this lives.
class DefaultLook
{
public:
    DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    VantrelleLookAndFeel look;
};

// A black top-level window at screenBounds that keeps the keys its children leave unhandled. It
// takes the keyboard focus itself when it is activated, so that no child has it before a test gives
// it one.
class ProbeWindow : public juce::Component
{
public:
    ProbeWindow(const juce::String& name, juce::Rectangle<int> screenBounds)
    {
        setName(name);
        setBounds(screenBounds);
        setOpaque(true);
        setWantsKeyboardFocus(true);
    }

    // Puts the window on screen, waits until X shows it, gives it the keyboard focus as a window
    // manager would, and answers its X window id. The name is matched whole, as a pattern.
    std::string show()
    {
        addToDesktop(0);
        setVisible(true);
        letMessagesRun();
        const auto found = runTool("timeout", {"10", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                               "^" + getName().toStdString() + "$"});
        id = found.substr(0, found.find('\n'));
        runTool("timeout", {"10", "xdotool", "windowfocus", "--sync", id});
        letMessagesRun();
        return id;
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    bool keyPressed(const juce::KeyPress& key) override
    {
        keysReached.push_back(key);
        return true;
    }

    std::string id;
    std::vector<juce::KeyPress> keysReached;
};

// A screenshot of the display, taken once messages have run, read at points of a window.
class Screenshot
{
public:
    explicit Screenshot(const std::string& window)
        : file(std::filesystem::path(std::getenv("HOME")) / "screen.png"), geometry(xtools::windowGeometry(window))
    {
        letMessagesRun();
        xtools::screenshot(file);
    }

    // "RRGGBB" at (x, y) of the window.
    std::string at(int x, int y) const { return xtools::pixelColour(file, geometry.x + x, geometry.y + y); }
    // How many colours the area of the window holds.
    int coloursIn(juce::Rectangle<int> area) const
    {
        return xtools::colourCount(file, {geometry.x + area.getX(), geometry.y + area.getY(), area.getWidth(),
                                          area.getHeight()});
    }

private:
    std::filesystem::path file;
    xtools::Geometry geometry;
};

// The colours ("RRGGBB") of an area of a screenshot file, as ImageMagick lists them.
inline std::set<std::string> coloursOf(const std::filesystem::path& file, juce::Rectangle<int> area)
{
    const auto crop = std::to_string(area.getWidth()) + "x" + std::to_string(area.getHeight()) + "+"
                      + std::to_string(area.getX()) + "+" + std::to_string(area.getY());
    std::istringstream lines(runTool("convert", {file.string(), "-crop", crop, "+repage", "-unique-colors", "txt:-"}));
    std::set<std::string> colours;
    // After the heading line, one pixel a line: "0,0: (...)  #RRGGBB  srgb(...)".
    for (std::string line; std::getline(lines, line);)
        if (const auto hash = line.find('#'); hash != std::string::npos && hash > 0 && line.size() >= hash + 7)
            colours.insert(line.substr(hash + 1, 6));
    return colours;
}

inline std::string hexOf(juce::uint32 argb)
{
    return juce::Colour(argb).toDisplayString(false).toStdString();
}

// Text typed into the window, a letter every 60 ms.
inline void type(const std::string& window, const std::string& text)
{
    runTool("timeout", {"10", "xdotool", "type", "--window", window, "--delay", "60", text});
}

// A click of the button (1 left, 3 right) at (x, y) inside the window, with the keys (xdotool names,
// such as "ctrl") held down around it.
inline void clickWith(const std::string& window, int x, int y, int button, const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments{"10", "xdotool"};
    for (const std::string& key : keys)
        arguments.insert(arguments.end(), {"keydown", key});
    arguments.insert(arguments.end(), {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                                       std::to_string(button)});
    for (const std::string& key : keys)
        arguments.insert(arguments.end(), {"keyup", key});
    runTool("timeout", arguments);
}

// A click of the right (menu) button at (x, y) inside the window.
inline void rightClick(const std::string& window, int x, int y)
{
    clickWith(window, x, y, 3, {});
}
// The popup menu window on the desktop, or null (message thread).
inline juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->isVisible())
            if (auto* handler = window->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu)
                return window;
    return nullptr;
}

// The texts of a menu window's items, in order (message thread).
inline juce::StringArray itemTitlesOf(juce::Component& menu)
{
    juce::StringArray titles;
    for (auto* item : menu.getChildren())
        if (auto* handler = item->getAccessibilityHandler();
            handler != nullptr && handler->getRole() != juce::AccessibilityRole::ignored)
            titles.add(handler->getTitle());
    return titles;
}

// The screen centre of the menu window's item (message thread).
inline juce::Point<int> itemCentreOf(juce::Component& menu, int index)
{
    return menu.getChildComponent(index)->getScreenBounds().getCentre();
}

// From the user's thread: the pointer rests on the item long enough for the menu to take the click
// as a choice, then clicks it.
inline void chooseItemAt(juce::Point<int> screen)
{
    runTool("timeout", {"10", "xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y)});
    ModalUser::pause(400);
    ModalUser::mouse("click", screen);
}
} // namespace probe_window
