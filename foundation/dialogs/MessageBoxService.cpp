#include "foundation/dialogs/MessageBoxService.h"

#include "foundation/logging/Logger.h"

#include <atomic>

namespace
{
std::atomic<MessageBoxService*> installedService{nullptr};
} // namespace

void MessageBoxService::install(MessageBoxService* service)
{
    installedService.store(service);
}

MessageBoxService* MessageBoxService::installed()
{
    return installedService.load();
}

void showMessageBox(const juce::String& title, const juce::String& message)
{
    if (auto* service = MessageBoxService::installed())
        service->showNativeMessageBox(MessageBoxIcon::warning, title, message, {});
    else
        logWarning("Message box without a display: " + title + ": " + message);
}
