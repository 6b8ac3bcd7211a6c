/*
 * Passes web addresses to xdg-open, which picks the user's browser.
 */
#include "webservice/client/WebPages.h"

#include "foundation/osal/ProcessLauncher.h"

bool openWebPage(const juce::String& address)
{
    return osal::startProgram({"xdg-open", address.toStdString()});
}
