/*
 * Clears the singleton's pointer in the destructor, so that it does not dangle once JUCE deletes
 * the holder at shutdown.
 */
#include "foundation/holders/GlobalParameterHolder.h"

JUCE_IMPLEMENT_SINGLETON(GlobalParameterHolder)

GlobalParameterHolder::~GlobalParameterHolder()
{
    clearSingletonInstance();
}
