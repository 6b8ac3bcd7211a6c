/*
 * Works out each path from the running executable's location on first call and keeps it in a
 * function-local static, so the returned pointer outlives the call.
 */
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace testpaths
{
namespace
{
std::filesystem::path executableDirectory()
{
    // The link holds an absolute path, whatever the working directory.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::string readSourceDirectory()
{
    // From build/bin/x this opens build/test-source-dir; if it can't, path stays empty and nothing
    // throws.
    std::ifstream recorded(executableDirectory().parent_path() / "test-source-dir");
    std::string path;
    std::getline(recorded, path);
    return path;
}
} // namespace

const char* moduleDirectory()
{
    static const std::string path = executableDirectory().string();
    return path.c_str();
}

const char* testModuleDirectory()
{
    static const std::string path = (executableDirectory().parent_path() / "test-modules").string();
    return path.c_str();
}

const char* programPath()
{
    static const std::string path = (executableDirectory() / "Vantrelle").string();
    return path.c_str();
}

const char* testSourceDirectory()
{
    static const std::string path = readSourceDirectory();
    return path.c_str();
}
} // namespace testpaths
