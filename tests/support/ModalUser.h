#pragma once

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/ToolRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// A user working a modal window of the test's own process from a thread of its own, while the
// test's thread (the message thread) runs the modal loop:
//     ModalUser user([&](ModalUser& u) { u.key(u.waitForWindow("Title"), "Escape"); });
//     EXPECT_EQ(dialog.runModalLoop(), 2);
//     user.finish();  // rethrows what the user's thread threw
// When the loop still runs 10 s after the user's script ended (or the script threw), every modal
// window is cancelled so that a failing test ends.
class ModalUser
{
public:
    explicit ModalUser(std::function<void(ModalUser&)> script)
        : thread([this, script = std::move(script)] { run(script); })
    {
    }

    ~ModalUser()
    {
        if (thread.joinable())
            finish();
    }

    void finish()
    {
        {
            const std::scoped_lock guard(lock);
            loopEnded = true;
        }
        wake.notify_all();
        thread.join();
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
    }

    // Runs fn on the message thread and waits for it.
    static void onMessageThread(std::function<void()> fn)
    {
        juce::MessageManager::getInstance()->callFunctionOnMessageThread(
            [](void* f) -> void* {
                (*static_cast<std::function<void()>*>(f))();
                return nullptr;
            },
            &fn);
    }

    // The X window of the visible top-level window with exactly that name, given the keyboard focus
    // as a window manager would give it.
    static std::string waitForWindow(const std::string& name)
    {
        std::string pattern = "^";
        for (char c : name)
        {
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
                pattern += '\\';
            pattern += c;
        }
        const auto found = runTool("timeout", {"10", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                               pattern + "$"});
        const auto window = found.substr(0, found.find('\n'));
        // Waiting for a focus change that never comes would hang: only a window without focus gets it.
        const auto focused = runTool("timeout", {"10", "xdotool", "getwindowfocus"});
        if (focused.substr(0, focused.find('\n')) != window)
            runTool("timeout", {"10", "xdotool", "windowfocus", "--sync", window});
        // A key sent the instant a new window appears was now and then lost (the window had not yet
        // taken in its focus change): the window gets a moment first.
        pause(150);
        return window;
    }

    // The top-level JUCE window with that X window id (message thread).
    static juce::Component* componentOf(const std::string& window)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent(i); std::to_string((juce::pointer_sized_uint) c->getWindowHandle()) == window)
                return c;
        return nullptr;
    }

    static void key(const std::string& window, const std::string& keys) { xtools::key(window, keys); }
    static void type(const std::string& window, const std::string& text)
    {
        runTool("timeout", {"10", "xdotool", "type", "--window", window, "--delay", "40", text});
    }
    // A left click, press or release at a point of the screen.
    static void mouse(const char* action, juce::Point<int> screen)
    {
        runTool("timeout", {"10", "xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y),
                            action, "1"});
    }
    // The close box of a window manager: asks the window to close.
    static void close(const std::string& window)
    {
        // Debian's interpreter, which has the Xlib binding that scripts/setup installs.
        runTool("timeout", {"10", "/usr/bin/python3",
                            std::string(VANTRELLE_TEST_SOURCE_DIR) + "/support/window_manager_stand_in.py", "close",
                            window});
    }
    // Waits up to 10 s until condition holds on the message thread; answers whether it did.
    static bool waitUntil(const std::function<bool()>& condition) { return holdsWithin(10000, condition); }
    static void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    // Does the action and, while condition does not hold on the message thread 2 s later, does it
    // again, up to five times in all, for an action whose effect leaves the modal loop running (an
    // event sent to a window is now and then lost under load). Answers whether the condition held.
    static bool repeatUntil(const std::function<void()>& action, const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            action();
            if (holdsWithin(2000, condition))
                return true;
        }
        return false;
    }

    // Does the ending (a key, click or close that ends the modal loop) and, while the loop still runs
    // 2 s later, does it again, up to five times in all: under load an event sent to a window is now
    // and then lost. Asks nothing of the message thread, which is waiting for this thread once the
    // loop has ended.
    void endLoopWith(const std::function<void()>& ending)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            ending();
            std::unique_lock guard(lock);
            if (wake.wait_for(guard, std::chrono::seconds(2), [this] { return loopEnded; }))
                return;
        }
    }

private:
    static bool holdsWithin(int milliseconds, const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < milliseconds; waited += 50)
        {
            bool holds = false;
            onMessageThread([&] { holds = condition(); });
            if (holds)
                return true;
            pause(50);
        }
        return false;
    }

    void run(const std::function<void(ModalUser&)>& script)
    {
        try
        {
            script(*this);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        std::unique_lock guard(lock);
        if (!wake.wait_for(guard, std::chrono::seconds(failure ? 0 : 10), [this] { return loopEnded; }))
            juce::MessageManager::callAsync([] { juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); });
    }

    std::mutex lock;
    std::condition_variable wake;
    bool loopEnded = false;
    std::exception_ptr failure;
    std::thread thread;
};
