#pragma once

#include "app/widgets/VantTextEditorListener.h"

// The program's text editor: font 11 plain, its text drawn the system's way, and a report to its
// VantTextEditorListeners (the last added first) each time it gains the keyboard focus. The report
// is posted as command 0x10003005, so listeners hear it after the focus change has settled; it goes
// to a companion of the editor, so every command of JUCE's editor reaches JUCE's own handling.
// JUCE's own glyphs stay clear: the text colour set on the editor (textColourId) is the colour
// drawEditorText draws in.
class VantTextEditor : public juce::TextEditor
{
public:
    static constexpr int focusGainedCommand = 0x10003005;

    VantTextEditor(const juce::String& name = {}, juce::juce_wchar passwordCharacter = 0);

    using juce::TextEditor::addListener;
    using juce::TextEditor::removeListener;
    void addListener(VantTextEditorListener* listener);
    void removeListener(VantTextEditorListener* listener);

protected:
    // Draws one line of the editor's text; the default goes through drawTextGdi.
    virtual void drawEditorText(juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                                int justification);

    void focusGained(FocusChangeType cause) override;
    void colourChanged() override;
    void paintOverChildren(juce::Graphics& g) override;

private:
    // Receives the editor's focus report (JUCE's editor keeps its command handling to itself).
    struct FocusReport : juce::Component
    {
        explicit FocusReport(VantTextEditor& owner) : editor(owner) {}
        void handleCommandMessage(int commandId) override;
        VantTextEditor& editor;
    };

    void tellFocusGained();
    juce::String shownText() const;

    FocusReport focusReport{*this};

    juce::Array<VantTextEditorListener*> vantListeners;
    juce::Colour textColour;
};
