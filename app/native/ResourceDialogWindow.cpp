/*
 * Shows a dialog resource as a desktop window and runs it modally until a result is given. Control
 * changes, Return, Escape and the close box all reach the dialog through controlNotified, and none
 * of them closes the window here. Closing starts when end stores a result and triggers an async
 * update, which leaves the modal state on the message thread once the mouse is released. The
 * id-based methods find or forward to the controls member, while focusTarget remembers which
 * control should have the keyboard.
 */
#include "app/native/ResourceDialogWindow.h"

namespace
{
constexpr int commandCancel = 2;
constexpr int mouseReleaseCheckMs = 10;

// Without this test a new dialog could open behind a window that stays on top and block it while
// out of sight.
bool anyAlwaysOnTopWindowShowing()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->isAlwaysOnTop() && window->isShowing())
            return true;
    return false;
}
} // namespace

// The resource and the dialog are kept by reference, so both must outlive the window. The base is
// told not to join the desktop yet (false), which lets the frame, size and position be settled
// before addToDesktop. focusBefore is read here, before this window can take the focus.
ResourceDialogWindow::ResourceDialogWindow(const DialogResource& resource, juce::NativeDialog& dialog)
    : juce::DocumentWindow(juce::String(), juce::Colours::black,
                           (resource.style & DialogStyle::systemMenu) != 0 ? closeButton : 0, false),
      dialog(dialog),
      controls(resource, [&dialog](int id, int code) { dialog.controlNotified(id, code); }),
      focusBefore(juce::Component::getCurrentlyFocusedComponent())
{
    setBackgroundColour(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    setUsingNativeTitleBar(true);
    setResizable(false, false);
    // The system's focus reaches the window first; it passes it on to the control that should have it.
    setWantsKeyboardFocus(true);
    // The controls are a member, so the window must not own them. Passing true sizes the window to
    // them, which has to happen before placeOnDisplay centres by that size.
    setContentNonOwned(&controls, true);
    setAlwaysOnTop(anyAlwaysOnTopWindowShowing());
    placeOnDisplay((resource.style & DialogStyle::centred) != 0);
    addToDesktop();
}

ResourceDialogWindow::~ResourceDialogWindow()
{
    // A timer tick or async update must not arrive during destruction, and the content is detached
    // before the controls member goes. focusBefore reads as null if its component was deleted
    // meanwhile.
    stopTimer();
    cancelPendingUpdate();
    clearContentComponent();
    if (focusBefore != nullptr && focusBefore->isShowing())
        focusBefore->grabKeyboardFocus();
}

void ResourceDialogWindow::placeOnDisplay(bool centred)
{
    // For a work area of 1920 by 1040 at (0, 0), the uncentred top left is (480, 260).
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    if (centred)
        setCentrePosition(area.getCentre());
    else
        setTopLeftPosition(area.getX() + area.getWidth() / 4, area.getY() + area.getHeight() / 4);
}

void ResourceDialogWindow::show(bool focusFirstControl)
{
    // When false, a target chosen earlier by selectAllAndFocus stays in force.
    if (focusFirstControl)
        focusTarget = controls.firstFocusableControl();
    juce::DocumentWindow::setVisible(true);
    toFront(true);
    giveFocus();
    // The window may not be mapped yet; try once more when the loop runs.
    juce::MessageManager::callAsync([safe = SafePointer<ResourceDialogWindow>(this)] {
        // The window may be deleted before this callback runs; the safe pointer is then null.
        if (safe != nullptr)
            safe->giveFocus();
    });
}

void ResourceDialogWindow::giveFocus()
{
    // Does nothing while the target is hidden or already focused, so it can be called repeatedly
    // from show, focusGained and selectAllAndFocus.
    if (focusTarget != nullptr && focusTarget->isShowing() && !focusTarget->hasKeyboardFocus(false))
        focusTarget->grabKeyboardFocus();
}

int ResourceDialogWindow::runModal()
{
    return runModalLoop();
}

void ResourceDialogWindow::end(int result)
{
    {
        // The lock lets end be called from another thread. After end(1) and then end(2), the
        // result stays 1.
        const std::scoped_lock guard(endLock);
        if (!pendingResult)
            pendingResult = result;
    }
    triggerAsyncUpdate();
}

void ResourceDialogWindow::handleAsyncUpdate()
{
    endUnlessMouseHeld();
}

void ResourceDialogWindow::timerCallback()
{
    endUnlessMouseHeld();
}

void ResourceDialogWindow::endUnlessMouseHeld()
{
    // While the button is down, the timer asks again every 10 ms. The pending result stays stored,
    // so nothing is lost by waiting.
    if (mouseHeldOnWindow())
    {
        startTimer(mouseReleaseCheckMs);
        return;
    }
    stopTimer();
    int result = 0;
    {
        const std::scoped_lock guard(endLock);
        result = pendingResult.value_or(0);
    }
    exitModalState(result);
}

bool ResourceDialogWindow::mouseHeldOnWindow() const
{
    // isParentOf covers controls at any depth but not the window itself.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            if (auto* pressed = source.getComponentUnderMouse(); pressed != nullptr && isParentOf(pressed))
                return true;
    return false;
}

bool ResourceDialogWindow::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        dialog.controlNotified(commandCancel, ControlNotification::clicked);
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        // Return is consumed even when no default button is enabled, so it does not travel on to
        // the base class.
        if (const int id = controls.enabledDefaultButton(); id != 0)
            dialog.controlNotified(id, ControlNotification::clicked);
        return true;
    }
    return juce::DocumentWindow::keyPressed(key);
}

void ResourceDialogWindow::focusGained(FocusChangeType)
{
    giveFocus();
}

void ResourceDialogWindow::closeButtonPressed()
{
    dialog.controlNotified(commandCancel, ControlNotification::clicked);
}

void ResourceDialogWindow::setTitle(const juce::String& title)
{
    setName(title);
}

void ResourceDialogWindow::setText(int id, const juce::String& text)
{
    controls.setText(id, text);
}

juce::String ResourceDialogWindow::getText(int id)
{
    return controls.getText(id);
}

void ResourceDialogWindow::setChecked(int id, bool checked)
{
    controls.setChecked(id, checked);
}

bool ResourceDialogWindow::isChecked(int id)
{
    return controls.isChecked(id);
}

int ResourceDialogWindow::getSelection(int id)
{
    return controls.getSelection(id);
}

void ResourceDialogWindow::setSelection(int id, int index)
{
    controls.setSelection(id, index);
}

void ResourceDialogWindow::setEnabled(int id, bool enabled)
{
    if (auto* control = controls.findControl(id))
        control->setEnabled(enabled);
}

void ResourceDialogWindow::setVisible(int id, bool visible)
{
    if (auto* control = controls.findControl(id))
        control->setVisible(visible);
}

void ResourceDialogWindow::selectAllAndFocus(int id)
{
    if (auto* editor = dynamic_cast<juce::TextEditor*>(controls.findControl(id)))
    {
        editor->selectAll();
        // If the editor is not showing yet, giveFocus does nothing now, but the target is kept for
        // show or focusGained to use.
        focusTarget = editor;
        giveFocus();
    }
}

void ResourceDialogWindow::setImage(int id, const juce::Image* image)
{
    controls.setImage(id, image);
}

void ResourceDialogWindow::addItems(int id, const juce::StringArray& items)
{
    controls.addItems(id, items);
}

void ResourceDialogWindow::setProgressRange(int id, int minimum, int maximum)
{
    controls.setProgressRange(id, minimum, maximum);
}

void ResourceDialogWindow::setProgressPosition(int id, int position)
{
    controls.setProgressPosition(id, position);
}
