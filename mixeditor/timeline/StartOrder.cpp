#include "mixeditor/timeline/StartOrder.h"

#include "mixmodel/events/PositionedEvent.h"

bool startsEarlier(vexolin::audioengine::AudioProcess* a, vexolin::audioengine::AudioProcess* b)
{
    auto* first = dynamic_cast<PositionedEvent*>(a);
    auto* second = dynamic_cast<PositionedEvent*>(b);
    return first != nullptr && second != nullptr && first->getVisibleStart() < second->getVisibleStart();
}
