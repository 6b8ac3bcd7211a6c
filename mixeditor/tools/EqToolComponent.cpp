/*
 * Sets up a single-effect block, choosing its parameter and title only if an automated process
 * exists.
 */
#include "mixeditor/tools/EqToolComponent.h"

EqToolComponent::EqToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event)
    : ToolComponent("Eq", layout, event, juce::Colour(colour), eqItem, true)
{
    if (getAutomatedProcess() != nullptr)
    {
        resetParameterChoice();
        updateTitle();
    }
}
