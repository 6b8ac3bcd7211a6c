#include "app/startup/UnhandledExceptionReport.h"

#include "app/commands/FunctionNotImplementedException.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/RelleException.h"
#include "foundation/logging/Logger.h"

namespace
{
struct BoxKeys
{
    const char* title;
    const char* message;
};

BoxKeys boxFor(const std::exception* e)
{
    if (dynamic_cast<const ResourceErrorException*>(e) != nullptr)
        return {"reinstall_error_title", "an_error_has_occured_please_reinstall_software"};
    if (dynamic_cast<const FunctionNotImplementedException*>(e) != nullptr)
        return {"function_not_implemented_title", "function_not_implmented_message"};
    return {"restart_error_title", "an_error_has_occured_please_restart_software"};
}
} // namespace

void reportUnhandledException(const std::exception* e, const juce::String& sourceFile, int line)
{
    const auto place = sourceFile + ":" + juce::String(line);
    logError(e != nullptr ? juce::String(e->what()) + " " + place : "Non-standard error, " + place);
    const auto keys = boxFor(e);
    showMessageBox(TRANS(keys.title), TRANS(keys.message));
}
