/*
 * Ties a dynamic library's lifetime to an object and looks up its symbols.
 */
#include "audioengine/plugin_host/PluginLibrary.h"

#include "foundation/errors/RelleException.h"
#include "foundation/osal/DynamicLibrary.h"

namespace quellor
{
PluginLibrary::PluginLibrary(const juce::File& file)
    : handle(osal::loadDynamicLibrary(file.getFullPathName().toRawUTF8()))
{
    // A throwing constructor means that the destructor does not run, so unloadDynamicLibrary is
    // not called with this null handle.
    if (handle == nullptr)
        throw RelleException(__FILE__, __LINE__).format("%s", "Plugin::Plugin library load failed");
}

PluginLibrary::~PluginLibrary()
{
    osal::unloadDynamicLibrary(handle);
}

void* PluginLibrary::findSymbol(const char* name) const
{
    return osal::findDynamicSymbol(handle, name);
}
} // namespace quellor
