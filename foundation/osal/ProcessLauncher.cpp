/*
 * Starts programs with posix_spawnp and collects them with waitpid. runProgram waits in the
 * calling thread, startProgram leaves the wait to a detached one.
 */
#include "foundation/osal/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace
{
// The child's pid, or -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return -1;
    std::vector<char*> argv;
    // argv borrows the strings' own buffers, so arguments must stay unchanged until the spawn
    // returns; the null pointer added below marks the list's end.
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int waitForExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

namespace osal
{
int runProgram(const std::vector<std::string>& arguments)
{
    const pid_t pid = spawn(arguments);
    return pid < 0 ? -1 : waitForExit(pid);
}

bool startProgram(const std::vector<std::string>& arguments)
{
    const pid_t pid = spawn(arguments);
    if (pid < 0)
        return false;
    // The pid is captured by value because the thread outlives this call.
    std::thread([pid] { waitForExit(pid); }).detach();
    return true;
}
} // namespace osal
