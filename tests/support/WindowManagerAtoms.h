#pragma once

// JUCE looks up the window-manager atoms (WM_STATE among them) only if they exist already, and a
// bare Xvfb without a window manager has none: JUCE's first window then sends an invalid atom and
// Xlib ends the process. Holding one connection that interned them, from before JUCE opens the
// display until after it closes it, keeps them alive (the server forgets atoms when its last client
// goes). For in-process window tests; the program's own runs are not affected.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();
    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

private:
    void* display = nullptr;
};
