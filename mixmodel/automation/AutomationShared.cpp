/*
 * Holds the shared lock and buffers as function-local statics, created on first use with
 * thread-safe initialisation and common to all callers.
 */
#include "mixmodel/automation/AutomationShared.h"

#include "audioengine/buffers/AudioProcessBuffer.h"

std::mutex& automationLock()
{
    static std::mutex lock;
    return lock;
}

vexolin::audioengine::AudioProcessBuffer& automationScratchBuffer(bool realtime)
{
    static vexolin::audioengine::AudioProcessBuffer forRealtime;
    static vexolin::audioengine::AudioProcessBuffer forOffline;
    return realtime ? forRealtime : forOffline;
}
