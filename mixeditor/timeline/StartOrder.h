#pragma once

#include "audioengine/graph/AudioProcess.h"

// The order of a container's events by visible start, for AudioProcessContainer::sortChildren;
// a child that is no event is never before another.
bool startsEarlier(vexolin::audioengine::AudioProcess* a, vexolin::audioengine::AudioProcess* b);
