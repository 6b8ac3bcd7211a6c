#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text-editor listener that also hears when a VantTextEditor gains the keyboard focus.
class VantTextEditorListener : public juce::TextEditor::Listener
{
public:
    virtual void textEditorFocusGained(juce::TextEditor&) {}
};
