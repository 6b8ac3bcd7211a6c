/*
 * Compares two processes by visible start, then by visible length.
 */
#include "mixeditor/timeline/StartOrder.h"

#include "mixmodel/events/PositionedEvent.h"

bool startsEarlier(vexolin::audioengine::AudioProcess* a, vexolin::audioengine::AudioProcess* b)
{
    auto* first = dynamic_cast<PositionedEvent*>(a);
    auto* second = dynamic_cast<PositionedEvent*>(b);
    if (first == nullptr || second == nullptr)
        return false;
    if (first->getVisibleStart() != second->getVisibleStart())
        return first->getVisibleStart() < second->getVisibleStart();
    // With both starting at 100, length 80 goes before length 50; equal lengths give false both
    // ways.
    return first->getVisibleLength() > second->getVisibleLength();
}
