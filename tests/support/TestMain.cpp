// Test entry point: every test process gets a fresh HOME with its XDG folders inside it, so no test
// reads or writes the user's real settings, caches or data.
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::filesystem::path useFreshHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrelle-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const std::filesystem::path home(pattern);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("TZ", "UTC", 1);
    // Requests meant for any other machine (the program's own service addresses at start-up) end at a
    // closed port of this one; the tests' loopback servers are reached directly.
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy"})
        setenv(proxy, "http://127.0.0.1:9", 1);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    // The program opens the sound card when its window is built: ALSA's default plays into nothing
    // (tests of the output write their own device here).
    std::ofstream(home / ".asoundrc") << "pcm.!default { type null }\n";
    return home;
}
} // namespace

int main(int argc, char** argv)
{
    const auto home = useFreshHome();
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new VirtualDisplayForGuiTests);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
