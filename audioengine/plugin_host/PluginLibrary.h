#pragma once

#include <juce_core/juce_core.h>

namespace quellor
{
// One loaded plug-in module; unloaded when destroyed.
class PluginLibrary
{
public:
    // Loads the module by its full path; throws "Plugin::Plugin library load failed".
    explicit PluginLibrary(const juce::File& file);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The exported function of that name as Function, or null.
    template <typename Function>
    Function findFunction(const char* name) const
    {
        return reinterpret_cast<Function>(findSymbol(name));
    }

private:
    void* findSymbol(const char* name) const;

    void* handle;
};
} // namespace quellor
