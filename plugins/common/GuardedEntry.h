#pragma once

#include "plugins/common/AudioPluginManagerInterface.h"

namespace quellor
{
// Runs a plug-in entry so that no exception leaves the module: any exception returns failure; one
// carrying a wide text hands that text to the host's log first.
template <typename Result, typename Body>
Result guardedEntry(AudioPluginManagerInterface* host, Result failure, Body&& body)
{
    try
    {
        return body();
    }
    catch (const wchar_t* text)
    {
        if (host != nullptr)
            host->log(L"%ls", text);
    }
    catch (...)
    {
    }
    return failure;
}
} // namespace quellor
