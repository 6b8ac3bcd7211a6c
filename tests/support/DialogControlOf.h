#pragma once

#include "tests/support/ModalUser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// The control with a dialog resource's id inside a window; on the message thread.
inline juce::Component* findDialogControl(juce::Component& parent, int id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == juce::String(id))
            return child;
        if (auto* found = findDialogControl(*child, id))
            return found;
    }
    return nullptr;
}

// A control of the window with that X id, on the message thread; null when it has none of that type.
template <typename ComponentType = juce::Component>
ComponentType* controlOf(const std::string& window, int id)
{
    auto* top = ModalUser::componentOf(window);
    return top != nullptr ? dynamic_cast<ComponentType*>(findDialogControl(*top, id)) : nullptr;
}

// The screen centre of a window's control, from any thread but the message thread.
inline juce::Point<int> screenCentreOf(const std::string& window, int id)
{
    juce::Point<int> centre;
    ModalUser::onMessageThread([&] { centre = controlOf(window, id)->getScreenBounds().getCentre(); });
    return centre;
}
