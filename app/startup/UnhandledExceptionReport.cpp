/*
 * Writes the log line first and only then chooses and shows the box, so the record exists before
 * anything waits for the user. The box follows from type tests in a fixed order, and whatever
 * matches none of them gets the restart text.
 */
#include "app/startup/UnhandledExceptionReport.h"

#include "app/commands/FunctionNotImplementedException.h"
#include "app/localisation/LanguageLoadError.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/errors/RelleException.h"
#include "foundation/logging/Logger.h"

namespace
{
struct BoxTexts
{
    juce::String title;
    juce::String message;
};

BoxTexts translated(const char* titleKey, const char* messageKey)
{
    return {TRANS(titleKey), TRANS(messageKey)};
}

// A null e fails each dynamic_cast without error, so a non-standard exception ends at the restart
// text as well.
BoxTexts boxFor(const std::exception* e)
{
    // Without a language there is nothing to translate the keys with.
    if (const auto* language = dynamic_cast<const lm::LanguageLoadError*>(e))
        return {language->boxTitle(), language->boxMessage()};
    if (dynamic_cast<const ResourceErrorException*>(e) != nullptr)
        return translated("reinstall_error_title", "an_error_has_occured_please_reinstall_software");
    if (dynamic_cast<const FunctionNotImplementedException*>(e) != nullptr)
        return translated("function_not_implemented_title", "function_not_implmented_message");
    return translated("restart_error_title", "an_error_has_occured_please_restart_software");
}
} // namespace

void reportUnhandledException(const std::exception* e, const juce::String& sourceFile, int line)
{
    const auto place = sourceFile + ":" + juce::String(line);
    logError(e != nullptr ? juce::String(e->what()) + " " + place : "Non-standard error, " + place);
    const auto box = boxFor(e);
    showMessageBox(box.title, box.message);
}
