#include "app/VantrelleComponent.h"

#include "musicdb/holders/RepositoryHolder.h"

VantrelleComponent::VantrelleComponent()
{
    setName("Vantrelle Editor");
    setOpaque(true);
}

bool VantrelleComponent::canQuit()
{
    RepositoryHolder::flushDeviceRepository();
    return true;
}

void VantrelleComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff191919));
}
