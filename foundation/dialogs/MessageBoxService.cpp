/*
 * Routes the free box functions to one process-wide service held in an atomic pointer, which
 * install sets and installed reads. Each box function fetches the service through serviceFor and
 * forwards its arguments unchanged. Without a service the texts are logged and the functions
 * return at once, so a caller never blocks on a box that cannot appear.
 */
#include "foundation/dialogs/MessageBoxService.h"

#include "foundation/logging/Logger.h"

#include <atomic>

namespace
{
std::atomic<MessageBoxService*> installedService{nullptr};

// The installed service, or null after logging the box that nobody can see.
MessageBoxService* serviceFor(const juce::String& title, const juce::String& message)
{
    auto* service = MessageBoxService::installed();
    if (service == nullptr)
        logWarning("Message box without a display: " + title + ": " + message);
    return service;
}
} // namespace

void MessageBoxService::install(MessageBoxService* service)
{
    installedService.store(service);
}

MessageBoxService* MessageBoxService::installed()
{
    return installedService.load();
}

void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                          const juce::String& buttonText)
{
    if (auto* service = serviceFor(title, message))
        service->showNativeMessageBox(icon, title, message, buttonText);
}

bool showNativeOkCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                           const juce::String& okText, const juce::String& cancelText)
{
    auto* service = serviceFor(title, message);
    // The null test must come first: && then skips the call and answers false, the same as a
    // pressed Cancel.
    return service != nullptr && service->showNativeOkCancelBox(icon, title, message, okText, cancelText);
}

int showNativeYesNoCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                             const juce::String& yesText, const juce::String& noText, const juce::String& cancelText)
{
    auto* service = serviceFor(title, message);
    // The fallback differs from a real Cancel, which is 0, so a caller that tests only for 0 does
    // not catch a box that was never shown.
    return service != nullptr ? service->showNativeYesNoCancelBox(icon, title, message, yesText, noText, cancelText)
                              : -1;
}

void showMessageBox(const juce::String& title, const juce::String& message)
{
    showNativeMessageBox(MessageBoxIcon::warning, title, message);
}
