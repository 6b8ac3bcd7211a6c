/*
 * Drives a dialog subclass through a window that the installed service supplies. runModalLoop
 * looks up the resource and the service and calls runDialog, whose window side enters runInWindow:
 * that attaches the window, calls initDialog, runs the loop and calls dialogClosed. Meanwhile user
 * actions arrive through controlNotified, and the item helpers act on the attached window, or do
 * nothing when there is none.
 */
#include "foundation/dialogs/NativeDialog.h"

#include "foundation/dialogs/DialogResource.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/logging/Logger.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <set>

namespace juce
{
// The lock is recursive, so a window that calls back into endDialog or setProgressBar on the same
// thread while one of them holds it does not deadlock.
struct NativeDialog::Record
{
    String resourceName, title;
    // Set and cleared on the message thread under lock; read without it there, and under it by
    // endDialog and setProgressBar from other threads.
    std::recursive_mutex lock;
    NativeDialogWindow* window = nullptr;
    // Ids whose range has been sent. The set lasts as long as the object, which relies on a dialog
    // running only once: a second window would not receive the ranges.
    std::set<int> rangedProgressBars;
    // What a slot threw inside the modal loop; the loop ends and runModalLoop answers -1.
    std::exception_ptr failure;
};

namespace
{
constexpr int firstCommandId = 1, lastCommandId = 11;
constexpr int maximumTextLength = 511;
constexpr int progressBarRange = 1000;

bool isPassedOn(int notificationCode)
{
    return notificationCode == ControlNotification::clicked || notificationCode == ControlNotification::selectionChanged
           || notificationCode == ControlNotification::comboBoxEdited
           || notificationCode == ControlNotification::editChanged;
}

// Attaches a window to the dialog for the scope of one run.
class Attachment
{
public:
    Attachment(std::recursive_mutex& lock, NativeDialogWindow*& slot, NativeDialogWindow& window)
        : lock(lock), slot(slot)
    {
        const std::scoped_lock guard(lock);
        slot = &window;
    }
    // Also runs when a slot throws. It waits for an endDialog or setProgressBar in progress on
    // another thread, so the window cannot go away during their call.
    ~Attachment()
    {
        const std::scoped_lock guard(lock);
        slot = nullptr;
    }

private:
    std::recursive_mutex& lock;
    NativeDialogWindow*& slot;
};
} // namespace

NativeDialog::NativeDialog(const String& resourceName, const String& title) : record(std::make_unique<Record>())
{
    record->resourceName = resourceName;
    record->title = title;
}

NativeDialog::~NativeDialog() = default;

int NativeDialog::runModalLoop()
{
    try
    {
        const auto* resource = findDialogResource(record->resourceName);
        auto* service = MessageBoxService::installed();
        if (resource == nullptr || service == nullptr)
        {
            logWarning("Dialog " + record->resourceName + " cannot be shown");
            return -1;
        }
        return service->runDialog(*this, *resource);
    }
    catch (...)
    {
        // Exceptions from any slot end here, including one that runInWindow rethrows.
        return -1;
    }
}

int NativeDialog::runInWindow(NativeDialogWindow& nativeWindow)
{
    // Declared first, so it is destroyed last: the window is still attached in dialogClosed, where
    // subclasses read their fields.
    const Attachment attached(record->lock, record->window, nativeWindow);
    record->failure = nullptr;
    nativeWindow.setTitle(record->title);
    // initDialog is evaluated before show is entered, so the controls are filled before the window
    // appears.
    nativeWindow.show(initDialog());
    const int result = nativeWindow.runModal();
    // Tested before dialogClosed, which is therefore skipped after commandReceived has thrown.
    if (record->failure)
        std::rethrow_exception(record->failure);
    dialogClosed(result);
    return result;
}

void NativeDialog::controlNotified(int id, int notificationCode)
{
    try
    {
        // Ids 1 to 11 count as commands whatever the notification code. With id 2, a false from
        // commandReceived leads to endDialog(2). For other ids the answer is ignored.
        if (id >= firstCommandId && id <= lastCommandId)
        {
            if (!commandReceived(id))
                endDialog(id);
        }
        else if (isPassedOn(notificationCode))
        {
            commandReceived(id);
        }
    }
    catch (...)
    {
        // Stored instead of thrown through the window's modal loop. It must be set before the loop
        // ends, because runInWindow looks at it right afterwards; the rethrow then takes
        // precedence over the -1 passed here.
        record->failure = std::current_exception();
        endDialog(-1);
    }
}

void NativeDialog::endDialog(int result)
{
    // Held across the call as well as the test, so the window cannot be detached between them.
    const std::scoped_lock guard(record->lock);
    if (record->window != nullptr)
        record->window->end(result);
}

const String& NativeDialog::getResourceName() const
{
    return record->resourceName;
}

NativeDialogWindow* NativeDialog::window() const
{
    return record->window;
}

void NativeDialog::setItemText(int id, const String& text)
{
    if (auto* w = window())
    {
        if (id == 0)
            w->setTitle(text);
        else
            w->setText(id, text);
    }
}

String NativeDialog::getItemText(int id, const String& defaultText)
{
    const auto text = window() != nullptr ? window()->getText(id).substring(0, maximumTextLength) : String();
    // The default stands in for an empty field as well as for a missing window, so a caller cannot
    // tell the two apart.
    return text.isNotEmpty() ? text : defaultText;
}

void NativeDialog::setItemChecked(int id, bool checked)
{
    if (auto* w = window())
        w->setChecked(id, checked);
}

bool NativeDialog::isItemChecked(int id)
{
    return window() != nullptr && window()->isChecked(id);
}

int NativeDialog::getComboBoxSelection(int id)
{
    return window() != nullptr ? window()->getSelection(id) : -1;
}

void NativeDialog::setComboBoxSelection(int id, int index)
{
    if (auto* w = window())
        w->setSelection(id, index);
}

void NativeDialog::setItemEnabled(int id, bool enabled)
{
    if (auto* w = window())
        w->setEnabled(id, enabled);
}

void NativeDialog::setItemVisible(int id, bool visible)
{
    if (auto* w = window())
        w->setVisible(id, visible);
}

void NativeDialog::selectAllAndFocus(int id)
{
    if (auto* w = window())
        w->selectAllAndFocus(id);
}

void NativeDialog::setItemImage(int id, Image* image)
{
    if (auto* w = window())
        w->setImage(id, image);
}

void NativeDialog::fillComboBox(int id, const StringArray& items)
{
    if (auto* w = window())
        w->addItems(id, items);
}

void NativeDialog::setProgressBar(int id, double value)
{
    // A value that is no number shows an empty bar rather than an undefined one.
    const double clamped = std::isnan(value) ? 0.0 : jlimit(0.0, 1.0, value);
    const std::scoped_lock guard(record->lock);
    if (record->window == nullptr)
        return;
    // insert reports true only for a new id, so the range goes out once, ahead of the first
    // position.
    if (record->rangedProgressBars.insert(id).second)
        record->window->setProgressRange(id, 0, progressBarRange);
    // Rounds to the nearest step: 0.4567 becomes position 457.
    record->window->setProgressPosition(id, static_cast<int>(std::lround(clamped * progressBarRange)));
}
} // namespace juce
