#include "app/native/NativeEditField.h"

#include "app/native/SystemFonts.h"

#include <algorithm>

namespace juce
{
namespace
{
constexpr int maximumTextRead = 512;
// The system's default GUI font is 8 points at 96 dots per inch: an em of 11 pixels.
constexpr double defaultGuiFontEm = 11.0;

Font arialAtDefaultGuiSize()
{
    const auto face = native::arialFaceName();
    return Font(face, static_cast<float>(defaultGuiFontEm * native::heightPerEm(face)), Font::plain);
}
} // namespace

// The editor, telling its field of every change, of focus gained and lost and of Escape.
class NativeEditField::Editor : public TextEditor, private TextEditor::Listener
{
public:
    explicit Editor(NativeEditField& field) : owner(field)
    {
        setMultiLine(true, false);
        setReturnKeyStartsNewLine(true);
        setScrollbarsShown(false);
        setFont(arialAtDefaultGuiSize());
        setIndents(1, 1);
        setBorder({});
        // An edit control of its own has no frame.
        for (const auto id : {outlineColourId, focusedOutlineColourId, shadowColourId})
            setColour(id, Colours::transparentBlack);
        addListener(this);
    }

    void focusGained(FocusChangeType cause) override
    {
        TextEditor::focusGained(cause);
        owner.notifyListeners(&INativeEditFieldCallback::focusGained);
    }

private:
    void textEditorTextChanged(TextEditor&) override { owner.notifyListeners(&INativeEditFieldCallback::textChanged); }
    void textEditorEscapeKeyPressed(TextEditor&) override
    {
        owner.notifyListeners(&INativeEditFieldCallback::editingEnded);
    }
    void textEditorFocusLost(TextEditor&) override { owner.notifyListeners(&INativeEditFieldCallback::editingEnded); }

    NativeEditField& owner;
};

NativeEditField::NativeEditField() : editor(std::make_unique<Editor>(*this))
{
    addAndMakeVisible(*editor);
}

NativeEditField::~NativeEditField() = default;

void NativeEditField::setText(const String& text)
{
    editor->setText(text, getPeer() != nullptr);
}

String NativeEditField::getText() const
{
    return editor->getText().substring(0, maximumTextRead);
}

void NativeEditField::focusAndSelect(int start, int end)
{
    editor->grabKeyboardFocus();
    editor->setHighlightedRegion({start, end < 0 ? editor->getTotalNumChars() : end});
}

void NativeEditField::setColours(Colour background, Colour text)
{
    editor->setColour(TextEditor::backgroundColourId, background.withAlpha(1.0f));
    editor->applyColourToAllText(text.withAlpha(1.0f));
}

void NativeEditField::addListener(INativeEditFieldCallback* listener)
{
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void NativeEditField::resized()
{
    editor->setBounds(getLocalBounds());
}

// Over a copy: a listener may register another one while it is called.
template <typename Notification>
void NativeEditField::notifyListeners(Notification notification)
{
    const auto called = listeners;
    for (auto* listener : called)
        (listener->*notification)(*this);
}
} // namespace juce
