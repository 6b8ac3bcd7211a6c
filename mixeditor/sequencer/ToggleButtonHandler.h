#pragma once

#include "foundation/parameter/ParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

// An image button bound both ways to a switch parameter: a click flips the parameter, and the
// toggle state follows every change of it without notifying. The parameter must outlive the
// button. Message thread.
template <typename P>
class ToggleButtonHandler : public juce::ImageButton,
                            public vexolin::parameter::ParameterListener<P>,
                            private juce::Button::Listener
{
public:
    // An empty name takes the parameter's.
    ToggleButtonHandler(P* bound, const juce::String& name)
        : juce::ImageButton(name.isEmpty() ? juce::String(bound->getName()) : name),
          vexolin::parameter::ParameterListener<P>(bound)
    {
        addListener(this);
        setToggleState(bound->getRealValue(), juce::dontSendNotification);
    }

    ~ToggleButtonHandler() override { removeListener(this); }

    void setValue(bool on) { store(on ? 1.0 : 0.0); }

    void parameterChanged(vexolin::parameter::ParameterBase*) override
    {
        setToggleState(this->parameter->getRealValue(), juce::dontSendNotification);
    }

private:
    void buttonClicked(juce::Button*) override { store(getToggleState() ? 0.0 : 1.0); }

    void store(double value)
    {
        if (!this->parameter->isNotifying() && value != this->parameter->getNormalisedValue())
            this->parameter->setNormalisedValue(value, false);
    }
};
