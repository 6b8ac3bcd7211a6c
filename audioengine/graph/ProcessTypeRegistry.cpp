/*
 * Ranks process names through a fixed table whose keys are all lower case, which is why a name is
 * lowered before the lookup.
 */
#include "audioengine/graph/ProcessTypeRegistry.h"

#include <algorithm>
#include <cctype>

namespace vexolin::audioengine
{
ProcessTypeRegistry::ProcessTypeRegistry()
    : ranks{{"transitioncomponent", 0}, {"reverse", 1}, {"loop", 2},   {"crush", 3},
            {"peq", 4},                 {"filter", 5},  {"trans", 6},  {"echo", 7},
            {"roll", 8},                {"delay", 9},   {"reverb", 10}, {"eq", 11}}
{
}

int ProcessTypeRegistry::rankOf(const std::string& processName) const
{
    std::string key = processName;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = ranks.find(key);
    // An unknown name shares rank 0 with "transitioncomponent", so it sorts ahead of "reverse" at
    // 1.
    return found == ranks.end() ? 0 : found->second;
}
} // namespace vexolin::audioengine
