#pragma once

class PositionedEvent;

// Told when a position processor (a loop, ignore or reverse tool) changes a clip's position map. The
// map keeps one listener and does not own it: a listener clears itself from the map before it goes.
class MappingListener
{
public:
    virtual ~MappingListener() = default;

    // processorEvent: the tool whose change rebuilt the map.
    virtual void mappingChanged(PositionedEvent* processorEvent) = 0;
};
