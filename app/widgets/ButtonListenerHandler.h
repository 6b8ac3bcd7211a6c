#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// Sends a button's clicks and state changes to the member functions the owner registered for that
// button; buttons without a registration are ignored. The owner derives from it:
//     class Arrows : public juce::Component, private ButtonListenerHandler<Arrows>
//     { ... addClickHandler(&left, &Arrows::scrollLeft); ... void scrollLeft(juce::Button*); };
// Registering listens to the button. The owner's own buttons go before the handler (its base), so
// a button that outlives the handler must be removed from it first (removeButton). Message thread only.
template <typename Owner>
class ButtonListenerHandler : public juce::Button::Listener
{
public:
    using Handler = void (Owner::*)(juce::Button*);

    void addClickHandler(juce::Button* button, Handler handler) { listen(clickHandlers, button, handler); }
    void addStateChangeHandler(juce::Button* button, Handler handler) { listen(stateHandlers, button, handler); }

    void removeButton(juce::Button* button)
    {
        clickHandlers.erase(button);
        stateHandlers.erase(button);
        button->removeListener(this);
    }

    void buttonClicked(juce::Button* button) override { dispatch(clickHandlers, button); }
    void buttonStateChanged(juce::Button* button) override { dispatch(stateHandlers, button); }

private:
    using Handlers = std::map<juce::Button*, Handler>;

    void listen(Handlers& handlers, juce::Button* button, Handler handler)
    {
        handlers[button] = handler;
        button->addListener(this); // a second add is ignored by the button
    }

    void dispatch(const Handlers& handlers, juce::Button* button)
    {
        if (const auto found = handlers.find(button); found != handlers.end())
            (static_cast<Owner*>(this)->*found->second)(button);
    }

    Handlers clickHandlers, stateHandlers;
};
