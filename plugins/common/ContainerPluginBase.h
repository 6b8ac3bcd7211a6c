#pragma once

#include "plugins/common/ContainerPlugin.h"

namespace quellor
{
// The static description a container module reports through getInfo.
struct ContainerDescription
{
    const wchar_t* description;
    const wchar_t* shortName;
    const wchar_t* noticeText;
    const wchar_t* const* extensions;
    int extensionCount;
    int probeFlags;
};

// The pattern every container module follows: a stateless plug-in object whose per-file state is
// an Instance allocated by open and freed by close. The plug-in object holds no data.
template <typename Instance, const ContainerDescription& described>
class ContainerPluginBase : public ContainerPlugin
{
public:
    int getInfo(ContainerInfo* info) override
    {
        if (info != nullptr)
            *info = {info->reserved,       described.description, described.shortName,
                     described.noticeText, described.extensions,  described.extensionCount};
        return described.probeFlags;
    }

    void close(void* instance) override { delete static_cast<Instance*>(instance); }

protected:
    static Instance& instanceOf(void* instance) { return *static_cast<Instance*>(instance); }
};
} // namespace quellor
