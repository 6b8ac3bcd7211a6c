/*
 * Adds a drag that starts once per press, and the tool's colours, to a text button. mouseDown
 * clears the dragging flag, and the first real movement sets it through startDragOnce, which keeps
 * later movements from starting another drag. A button that is not draggable never sets the flag,
 * so its mouseDrag does nothing beyond the base handling.
 */
#include "app/widgets/DraggableTextButton.h"

#include "app/widgets/ProgramLook.h"

DraggableTextButton::DraggableTextButton(const juce::String& name, int ownType, bool canDrag,
                                         const juce::String& tooltip)
    : VantTextButton(name, tooltip), type(ownType), draggable(canDrag)
{
}

void DraggableTextButton::onTypeSelected(int selectedType)
{
    setToggleState(selectedType == type, juce::dontSendNotification);
}

void DraggableTextButton::holdConnection(const lite::signals::Connection& newConnection)
{
    connection = newConnection;
}

juce::Font DraggableTextButton::getFont()
{
    return buttonFont(true);
}

void DraggableTextButton::mouseDown(const juce::MouseEvent& e)
{
    VantTextButton::mouseDown(e);
    dragging = false;
}

void DraggableTextButton::mouseDrag(const juce::MouseEvent& e)
{
    VantTextButton::mouseDrag(e);
    if (!dragging && e.mouseWasDraggedSinceMouseDown())
        startDragOnce();
    if (!dragging)
        return;
    // The drop targets show where the item would land as the pointer passes over them.
    if (auto* top = getTopLevelComponent())
        if (auto* under = top->getComponentAt(e.getEventRelativeTo(top).getPosition()))
            under->repaint();
}

void DraggableTextButton::startDragOnce()
{
    if (!draggable)
        return;
    // Set before the container is looked up, so without a container the search is not repeated at
    // each movement.
    dragging = true;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this))
        container->startDragging(getName(), this);
}

void DraggableTextButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const bool on = getToggleState();
    if (auto* look = programLookOf(*this))
        look->drawButtonBackground(g, *this, findColour(on ? buttonOnColourId : buttonColourId), over, down);
    // A disabled button never takes the pressed text colour.
    const auto textColour = stateTextColour(down && isEnabled());
    if (on)
    {
        // The line is one pixel high, on the last row: y 17 in a button 18 high.
        g.setColour(textColour.darker(0.6f));
        g.fillRect(0, getHeight() - 1, getWidth(), 1);
    }
    drawButtonText(g, textColour, buttonFont(bold), 0, -1);
}
