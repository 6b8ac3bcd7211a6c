/*
 * Takes one window of the stack through opening and closing. A change of state is announced to the
 * listeners, the content and the container in turn; then a timer resizes the window tick by tick
 * and has the container lay the whole stack out again each time. The timer starts only when a
 * container is set, and timerCallback and availableHeight rely on that.
 */
#include "app/miniwindows/MiniWindow.h"

#include "app/miniwindows/MiniWindowContainer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int tickMs = 20;
constexpr int animationMs = 100;
} // namespace

MiniWindow::MiniWindow(std::unique_ptr<MiniWindowContent> shown, const juce::String& title, int minimumHeight)
    : content(std::move(shown)), title(title), minimumHeight(minimumHeight), open(content->isInitiallyOpen())
{
    setWantsKeyboardFocus(true);
    addAndMakeVisible(*content);
    selfRepaint = repaintRequest.connect([this] { repaint(); });
    contentRequests = content->openRequest.connect([this](bool shouldBeOpen) { setOpen(shouldBeOpen); });
}

void MiniWindow::setOpen(bool shouldBeOpen)
{
    if (shouldBeOpen == open || (!shouldBeOpen && !anotherWindowIsOpen()))
        return;
    // The state changes before anyone is told, so a listener that asks for the same state again is
    // stopped by the check above.
    open = shouldBeOpen;
    openStateChanged.emit(open);
    content->openStateChanged(open);
    if (container == nullptr)
        return;
    if (open)
        container->windowOpened(*this);
    else
        container->windowClosed(*this);
    // The remembered share is capped by what the other open windows leave at their minimum. With
    // three windows in a container 600 high, the other two open with minimum 80, 600 - 30 - 160 =
    // 410 is left, so a share of 0.8 (480) is cut to 410.
    targetHeight = std::min(static_cast<int>(std::lround(container->getHeight() * heightShare)), availableHeight());
    animationStart = juce::Time::getMillisecondCounter();
    startTimer(tickMs);
}

bool MiniWindow::anotherWindowIsOpen() const
{
    if (container == nullptr)
        return false;
    for (int i = 0; i < container->getNumWindows(); ++i)
        if (auto* other = container->getWindow(i); other != this && other->isOpen())
            return true;
    return false;
}

int MiniWindow::availableHeight() const
{
    int height = container->getHeight() - container->getNumWindows() * MiniWindowContainer::headerHeight;
    for (int i = 0; i < container->getNumWindows(); ++i)
        if (auto* other = container->getWindow(i); other != this && other->isOpen())
            height -= other->getMinimumHeight();
    return height;
}

void MiniWindow::timerCallback()
{
    const auto elapsed = std::clamp(static_cast<int>(juce::Time::getMillisecondCounter() - animationStart), 0, animationMs);
    const double grown = static_cast<double>(elapsed) / animationMs;
    const double fraction = open ? grown : 1.0 - grown;
    const int height = std::max(0, static_cast<int>(std::lround(std::min(fraction, 1.0) * targetHeight)));
    // Stopping before setSize makes isAnimating false for this last step: resized can then record
    // the share of an open window, and the layout treats the window as settled.
    if (elapsed >= animationMs)
        stopTimer();
    setSize(getWidth(), height);
    container->layout(true);
}

void MiniWindow::resized()
{
    content->setBounds(getLocalBounds());
    if (open && !isAnimating() && container != nullptr && container->getHeight() > 0)
        heightShare = static_cast<double>(getHeight()) / container->getHeight();
}

void MiniWindow::focusGained(FocusChangeType)
{
    content->contentFocused();
    refreshFocusLook();
}

void MiniWindow::focusLost(FocusChangeType)
{
    repaintRequest.emit();
}

void MiniWindow::focusOfChildComponentChanged(FocusChangeType)
{
    if (hasKeyboardFocus(true))
        toFront(false);
    refreshFocusLook();
}

void MiniWindow::refreshFocusLook()
{
    content->repaint();
    repaintRequest.emit();
}
