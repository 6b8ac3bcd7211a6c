#pragma once

class MiniWindowContainer;

// The stored state of the main window's four mini windows (mix list, case list, editor, device),
// under "Show...MiniWindow" and "...MiniWindowHeight2.0.1". Message thread.
namespace miniwindowsettings
{
// Makes the header bars and lays the stack out: with the stored heights as proportions when they
// agree with the windows' open states (a height other than -1 exactly for each open window), else
// with equal shares.
void restoreLayout(MiniWindowContainer& list);
// Stores each window's open state and height (-1 while closed).
void store(const MiniWindowContainer& list);
} // namespace miniwindowsettings
