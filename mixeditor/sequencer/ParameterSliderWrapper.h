#pragma once

#include "foundation/parameter/ParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

// A slider bound both ways to a continuous parameter: the slider always shows the parameter's
// normalised value (range 0 .. 1), a user move sets the parameter, and a change made elsewhere
// moves the slider without feeding back. The component property "Zero" is where the real value 0
// lies, for the look and feel's zero mark. The parameter must outlive the slider. Message thread.
template <typename P>
class ParameterSliderWrapper : public juce::Slider,
                               public vexolin::parameter::ParameterListener<P>,
                               private juce::Slider::Listener
{
public:
    explicit ParameterSliderWrapper(P* bound)
        : juce::Slider(bound->getName()), vexolin::parameter::ParameterListener<P>(bound)
    {
        setRange(0.0, 1.0, 0.0);
        addListener(this);
        getProperties().set("Zero", normalise(0.0));
        setValue(bound->getNormalisedValue(), juce::dontSendNotification);
    }

    ~ParameterSliderWrapper() override { removeListener(this); }

    // The parameter's normalised position of a real value: clamped to 0 .. 1, then skewed.
    double normalise(double real) const { return this->parameter->realToNormalized(real); }

    virtual void setFromRealValue(double real) { setValue(normalise(real), juce::sendNotificationSync); }

    void parameterChanged(vexolin::parameter::ParameterBase*) override
    {
        setValue(this->parameter->getNormalisedValue(), juce::dontSendNotification);
    }

    double getValueFromText(const juce::String& text) override
    {
        this->parameter->setValueFromText(text.toStdString());
        updateText();
        return this->parameter->getNormalisedValue();
    }

    juce::String getTextFromValue(double) override { return this->parameter->getValueText(); }

    double snapValue(double value, juce::Slider::DragMode) override { return this->parameter->snapNormalized(value); }

private:
    void sliderValueChanged(juce::Slider*) override
    {
        const double value = std::clamp(getValue(), 0.0, 1.0);
        if (!this->parameter->isNotifying() && value != this->parameter->getNormalisedValue())
            this->parameter->setNormalisedValue(value, false);
        updateText();
    }
};
