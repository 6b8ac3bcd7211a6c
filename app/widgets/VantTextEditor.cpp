/*
 * Leaves editing and layout to JUCE's editor but draws the text itself. JUCE's glyphs are kept
 * transparent, and paintOverChildren draws each line where JUCE laid it out, in the colour that
 * colourChanged has set aside. Focus changes take a second path: focusGained posts a command to
 * the companion component, whose handler then calls the listeners.
 */
#include "app/widgets/VantTextEditor.h"

#include "app/lookandfeel/Shades.h"
#include "app/widgets/ProgramLook.h"

// The look's text colour has to be read before the body clears textColourId, or the drawn text
// would start out transparent.
VantTextEditor::VantTextEditor(const juce::String& name, juce::juce_wchar passwordCharacter)
    : juce::TextEditor(name, passwordCharacter), textColour(findColour(textColourId))
{
    setFont(juce::Font(getDefaultFontHeight(), juce::Font::plain));
    setColour(textColourId, juce::Colours::transparentBlack);
    setColour(highlightedTextColourId, juce::Colours::transparentBlack);
}

void VantTextEditor::addListener(VantTextEditorListener* listener)
{
    // JUCE's list serves the ordinary editor callbacks and the own list the focus report, so a
    // listener has to enter and leave both.
    juce::TextEditor::addListener(listener);
    vantListeners.addIfNotAlreadyThere(listener);
}

void VantTextEditor::removeListener(VantTextEditorListener* listener)
{
    juce::TextEditor::removeListener(listener);
    vantListeners.removeFirstMatchingValue(listener);
}

void VantTextEditor::focusGained(FocusChangeType cause)
{
    juce::TextEditor::focusGained(cause);
    focusReport.postCommandMessage(focusGainedCommand);
}

void VantTextEditor::FocusReport::handleCommandMessage(int commandId)
{
    if (commandId == focusGainedCommand)
        editor.tellFocusGained();
}

void VantTextEditor::tellFocusGained()
{
    // A listener may remove listeners while it is called, so the index is checked again. If the
    // first of three calls removes two, index 1 is skipped and index 0 is still called.
    for (int i = vantListeners.size(); --i >= 0;)
        if (i < vantListeners.size())
            vantListeners.getUnchecked(i)->textEditorFocusGained(*this);
}

// A text colour set from outside becomes the colour of the drawn text; JUCE's glyphs stay clear.
void VantTextEditor::colourChanged()
{
    const auto asked = findColour(textColourId);
    if (!asked.isTransparent())
    {
        // The colour is saved before the id is cleared, because setColour calls this method again;
        // that inner call finds a transparent colour and leaves textColour alone.
        textColour = asked;
        setColour(textColourId, juce::Colours::transparentBlack);
        // Text already in the editor carries its own colour, so clearing the id alone would leave
        // its glyphs visible.
        applyColourToAllText(juce::Colours::transparentBlack, false);
    }
    if (!findColour(highlightedTextColourId).isTransparent())
        setColour(highlightedTextColourId, juce::Colours::transparentBlack);
    juce::TextEditor::colourChanged();
}

juce::String VantTextEditor::shownText() const
{
    const auto text = getText();
    if (getPasswordCharacter() == 0)
        return text;
    // One mask character stands for each character of the text, so indices into the masked text
    // also fit JUCE's layout.
    return juce::String::repeatedString(juce::String::charToString(getPasswordCharacter()), text.length());
}

void VantTextEditor::paintOverChildren(juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren(g);
    const auto text = shownText();
    g.setColour(textColour);
    g.setFont(getFont());
    // Keeps text that is scrolled or too long from being drawn over the border.
    g.reduceClipRegion(getBorder().subtractedFrom(getLocalBounds()));
    int start = 0;
    for (const auto& line : juce::StringArray::fromLines(text))
    {
        const auto box = getTextBounds({start, start + line.length()}).getBounds();
        if (!line.isEmpty())
            drawEditorText(g, line, box.getX(), box.getY() - 1, box.getWidth() + 2, box.getHeight(),
                           juce::Justification::centredLeft);
        // The extra 1 steps over the line break, and empty lines count too: in "a", an empty line
        // and "b", the starts are 0, 2 and 3.
        start += line.length() + 1;
    }
}

void VantTextEditor::drawEditorText(juce::Graphics& g, const juce::String& text, int x, int y, int width,
                                    int height, int justification)
{
    // Without the program's look the editor shows no text at all, since JUCE's own glyphs are
    // transparent.
    if (auto* look = programLookOf(*this))
        look->drawTextGdi(g, text, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height), justification, false);
}
