#include "foundation/osal/DynamicLibrary.h"

#include <dlfcn.h>

namespace osal
{
void* loadDynamicLibrary(const char* path)
{
    // Local binding keeps each module's symbols to itself, as separately loaded modules should be.
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* findDynamicSymbol(void* library, const char* name)
{
    return dlsym(library, name);
}

void unloadDynamicLibrary(void* library)
{
    dlclose(library);
}
} // namespace osal
