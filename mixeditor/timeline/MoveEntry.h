#pragma once

class PositionedEvent;

// One event that moves along with a dragged or shifted block: the event (not owned), its start when
// the entry was made, and a flag that every entry the layout makes carries as true.
struct MoveEntry
{
    PositionedEvent* event;
    double start;
    bool flag;
};
