// A module built only for the host's tests: exports the container entry but speaks no version.
#include "plugins/common/ContainerPlugin.h"

extern "C" __attribute__((visibility("default"))) quellor::ContainerPlugin* getVersionedContainerPlugin(int)
{
    return nullptr;
}
