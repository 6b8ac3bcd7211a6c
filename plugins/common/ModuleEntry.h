#pragma once

#include "plugins/common/ContainerPlugin.h"
#include "plugins/common/DecoderPlugin.h"

namespace quellor
{
// The interface versions this build speaks; an entry asked for another version returns null.
constexpr int containerInterfaceVersion = 2;
constexpr int decoderInterfaceVersion = 1;

// The one export of each module, looked up by these plain names.
using ContainerEntry = ContainerPlugin* (*)(int version);
using DecoderEntry = DecoderPlugin* (*)(int version);
constexpr const char* containerEntryName = "getVersionedContainerPlugin";
constexpr const char* decoderEntryName = "getVersionedDecoderPlugin";
} // namespace quellor

// Defines a module's plug-in object (static storage, built at load) and its one exported entry.
// Use once, in the module's own source, at global scope.
#define QUELLOR_CONTAINER_MODULE(PluginClass)                                                      \
    extern "C" __attribute__((visibility("default"))) quellor::ContainerPlugin*                   \
    getVersionedContainerPlugin(int version)                                                      \
    {                                                                                              \
        static PluginClass plugin;                                                                 \
        return version == quellor::containerInterfaceVersion ? &plugin : nullptr;                  \
    }

#define QUELLOR_DECODER_MODULE(PluginClass)                                                        \
    extern "C" __attribute__((visibility("default"))) quellor::DecoderPlugin*                     \
    getVersionedDecoderPlugin(int version)                                                        \
    {                                                                                              \
        static PluginClass plugin;                                                                 \
        return version == quellor::decoderInterfaceVersion ? &plugin : nullptr;                    \
    }
