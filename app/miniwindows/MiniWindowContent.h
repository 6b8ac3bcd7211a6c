#pragma once

#include "foundation/signals/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What a mini window shows (the mix list, the case list, the editor, the device library). Its
// window fills it, asks isInitiallyOpen once when it is built, and keeps it told:
// openStateChanged when it opens or closes, contentFocused when it gains the keyboard focus, and
// languageChanged after a change of language (MiniWindowContainer::languageChanged). A content asks
// its window to open or close through openRequest. Message thread only.
class MiniWindowContent : public juce::Component
{
public:
    // Re-reads every shown text in the current language.
    virtual void languageChanged() = 0;
    // The window, or one of its children, has just gained the keyboard focus.
    virtual void contentFocused() = 0;
    virtual bool isInitiallyOpen() { return true; }
    virtual void openStateChanged(bool open) {}
    // Kept for the contents that switch themselves on and off; the frame never calls it.
    virtual void setActive(bool active) {}

    // Connected by the window to MiniWindow::setOpen.
    lite::signals::Signal<void(bool)> openRequest;
};
