#pragma once

namespace osal
{
// Loading shared modules at run time (the platform's dlopen family).

// The module's handle, or null when the file is not a loadable module.
void* loadDynamicLibrary(const char* path);
// The address of an exported function, or null when the module does not export it.
void* findDynamicSymbol(void* library, const char* name);
void unloadDynamicLibrary(void* library);
} // namespace osal
