#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text editor listener with one further notification; every handler does nothing unless overridden.
class VantTextEditorListener : public juce::TextEditor::Listener
{
public:
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override {}
    // The editor was cleared by its clear button.
    virtual void textEditorCleared(juce::TextEditor&) {}
};
