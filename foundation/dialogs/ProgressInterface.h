#pragma once

#include <juce_core/juce_core.h>

// A long job's view of the progress dialog it runs under: a line of text and a value from 0 to 1.
// Called on the job's thread; the dialog shows both on the message thread.
class ProgressInterface
{
public:
    virtual void setTextAndProgress(const juce::String& text, double value)
    {
        setText(text);
        setProgress(value);
    }
    virtual void setText(const juce::String& text) = 0;
    virtual void setProgress(double value) = 0;
    virtual ~ProgressInterface() = default;
};
