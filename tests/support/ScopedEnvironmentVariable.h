#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for one scope and gives back its former value (or its absence) at the
// end, so a test that changes PATH leaves the rest of the process as it found it.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(std::string name, const std::string& value) : name(std::move(name))
    {
        if (const char* former = std::getenv(this->name.c_str()))
            saved = former;
        setenv(this->name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironmentVariable()
    {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name;
    std::optional<std::string> saved;
};
