#pragma once

#include "mixmodel/events/PositionedEvent.h"

// Suspends an event (none when null) for the scope: the engine leaves it alone while it is re-read.
class ScopedSuspension
{
public:
    explicit ScopedSuspension(PositionedEvent* suspended) : event(suspended)
    {
        if (event != nullptr)
            event->setSuspended(true);
    }
    ~ScopedSuspension()
    {
        if (event != nullptr)
            event->setSuspended(false);
    }
    ScopedSuspension(const ScopedSuspension&) = delete;
    ScopedSuspension& operator=(const ScopedSuspension&) = delete;

private:
    PositionedEvent* event;
};
