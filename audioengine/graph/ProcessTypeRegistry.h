#pragma once

#include <map>
#include <string>

namespace vexolin::audioengine
{
// The rank of a process kind in a chain, by process name: transitions first, then the position
// tools, then the effects in a fixed order. Containers sort their children by it on insertion.
class ProcessTypeRegistry
{
public:
    ProcessTypeRegistry();

    // Case-insensitive; a name the registry does not know ranks 0.
    int rankOf(const std::string& processName) const;

private:
    std::map<std::string, int> ranks;
};
} // namespace vexolin::audioengine
