/*
 * Asks the holder first whether a computer repository exists, so that a program which did not open
 * its library does not reach for one merely to flush it.
 */
#include "app/startup/ShutdownFlush.h"

#include "foundation/logging/Logger.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"

void flushComputerRepositoryAtShutdown()
{
    if (!RepositoryHolder::hasComputerRepository())
        return;
    try
    {
        MusicRepository::getCurrent()->flush();
    }
    catch (...)
    {
        const juce::String warning("Warning: failed to flush out DB changes!");
        juce::Logger::outputDebugString(warning);
        logError(warning);
    }
}
