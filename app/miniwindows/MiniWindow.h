#pragma once

#include "app/miniwindows/MiniWindowContent.h"
#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MiniWindowContainer;

// One collapsible window of a MiniWindowContainer's stack, filled by its content. Opening and
// closing grow or shrink it over 100 ms, on a 20 ms timer; the last open window of its container
// cannot be closed. While it is open and not animating it remembers its size as a share of the
// container's height, which the next opening aims for. Message thread only.
class MiniWindow : public juce::Component, private juce::Timer
{
public:
    // The title is the translated text key given by the owner; the header shows no text, so the
    // contents show it where they like.
    MiniWindow(std::unique_ptr<MiniWindowContent> content, const juce::String& title, int minimumHeight);

    bool isOpen() const { return open; }
    // Does nothing when the state is already so, or when closing the only open window.
    void setOpen(bool shouldBeOpen);
    bool isAnimating() const { return isTimerRunning(); }

    MiniWindowContent& getContent() const { return *content; }
    const juce::String& getTitle() const { return title; }
    int getMinimumHeight() const { return minimumHeight; }
    double getHeightShare() const { return heightShare; }

    // Emitted when the window's look changes with its focus; the window and its header repaint.
    lite::signals::Signal<void()> repaintRequest;
    lite::signals::Signal<void(bool)> openStateChanged;

private:
    friend class MiniWindowContainer;
    void setContainer(MiniWindowContainer* owner) { container = owner; }

    void resized() override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    void timerCallback() override;

    bool anotherWindowIsOpen() const;
    // The height the container can give this window with the other open windows at their minimum.
    int availableHeight() const;
    void refreshFocusLook();

    std::unique_ptr<MiniWindowContent> content;
    juce::String title;
    int minimumHeight;
    bool open;
    double heightShare = 1.0;
    int targetHeight = 0;
    juce::uint32 animationStart = 0;
    MiniWindowContainer* container = nullptr;
    lite::signals::ScopedConnection selfRepaint, contentRequests;
};
