#pragma once

#include "audioengine/graph/AudioProcess.h"

// The order of a container's events by visible start, for AudioProcessContainer::sortChildren;
// of two events starting together the longer comes first, so the order (and with it the decks) depends
// only on where the events lie, not on which was added last, and an undone removal restores it.
// A child that is no event is never before another.
bool startsEarlier(vexolin::audioengine::AudioProcess* a, vexolin::audioengine::AudioProcess* b);
