/*
 * Routes a command id through the five groups until one of them reports it as handled. The context
 * questions the groups ask are answered by shared rule functions over this object's own state
 * member.
 */
#include "app/main/MainCommands.h"

#include "app/VantrelleComponent.h"
#include "app/commands/CommandStateRules.h"
#include "app/commands/FunctionNotImplementedException.h"

namespace
{
// Reserved for commands that were never built; in no menu.
constexpr int reservedCommandIds[] = {0x2300, 0x2400};
} // namespace

MainCommands::MainCommands(VantrelleComponent& main) : main(main), state(main) {}

bool MainCommands::perform(int commandId)
{
    // Checked before the groups, so a reserved id always throws and never returns false.
    for (const int reserved : reservedCommandIds)
        if (commandId == reserved)
            throw FunctionNotImplementedException();
    // The || chain stops at the first group that returns true, so a command runs once at most.
    return performFileCommand(commandId) || performEditCommand(commandId) || performControlCommand(commandId) ||
           performWindowCommand(commandId) || performCommunityCommand(commandId);
}

bool MainCommands::isPlayerContext()
{
    // The leading "::" selects the free function; the plain name would find this method.
    return ::isPlayerContext(state);
}

bool MainCommands::isMixContext()
{
    return ::isMixContext(state);
}
