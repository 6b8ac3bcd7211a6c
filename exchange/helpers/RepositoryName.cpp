#include "exchange/helpers/RepositoryName.h"

#include "musicdb/holders/RepositoryHolder.h"

juce::String getRepositoryName(const MusicRepository* repository)
{
    // Asking for the computer repository would open it: one that is not open yet is not this one.
    const bool computer =
        RepositoryHolder::hasComputerRepository() && repository == RepositoryHolder::getComputerRepository();
    return computer ? "computer" : "device";
}
