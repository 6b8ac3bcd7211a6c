/*
 * Builds the controls of a dialog from its resource and gives access to them by numeric id. The
 * constructor makes one JUCE component per entry, scales its dialog units to pixels and applies
 * its style flags; named controls also enter an id map, through which the setters and getters find
 * them. User actions travel the other way: the listener callbacks turn a component's id back into
 * a number and pass it to notify with the kind of event. The setters change controls without
 * notifying, and do nothing for an id that is unknown or belongs to an unsuitable kind of control.
 */
#include "app/native/ResourceDialogControls.h"

#include "app/native/DialogProgressBar.h"

#include <cmath>

namespace
{
// "MS Shell Dlg" at 8 points: a dialog unit is 1.5 pixels across and 1.625 down, and the text is
// the look and feel's default height.
constexpr double pixelsPerUnitAcross = 1.5, pixelsPerUnitDown = 1.625;
constexpr float dialogFontHeight = 11.0f;
// A drop-down list's resource height includes its open list; closed it is one line high.
constexpr int closedComboBoxHeight = 14;
constexpr juce::juce_wchar passwordCharacter = 0x2022;

// The horizontal etched line between parts of a dialog.
class EtchedLine : public juce::Component
{
public:
    // The line is one pixel high at the top of the control, whatever height the resource gives it.
    void paint(juce::Graphics& g) override
    {
        g.setColour(findColour(juce::GroupComponent::outlineColourId));
        g.fillRect(0, 0, getWidth(), 1);
    }
};

// A check box toggles with a click or Space; Return goes on to the window, which presses the default
// button, as in any dialog (JUCE's buttons would take Return as a click).
class DialogCheckBox : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    bool keyPressed(const juce::KeyPress& key) override
    {
        return !key.isKeyCode(juce::KeyPress::returnKey) && juce::ToggleButton::keyPressed(key);
    }
};

bool has(const DialogControlResource& control, unsigned style)
{
    return (control.style & style) != 0;
}

bool takesFocus(ControlKind kind)
{
    // Lists the kinds that only show something; any kind not named here, a new one included, can
    // receive the first focus of the dialog.
    return kind != ControlKind::staticText && kind != ControlKind::progressBar && kind != ControlKind::picture
           && kind != ControlKind::groupBox && kind != ControlKind::etchedLine;
}

juce::Justification labelJustification(const DialogControlResource& control)
{
    // Centred wins when a control carries both alignment flags. The text stays at the top in all
    // three cases, so a label taller than its text does not centre it vertically.
    if (has(control, ControlStyle::centred))
        return juce::Justification::centredTop;
    return has(control, ControlStyle::rightAligned) ? juce::Justification::topRight : juce::Justification::topLeft;
}

std::unique_ptr<juce::Component> createLabel(const DialogControlResource& control)
{
    auto label = std::make_unique<juce::Label>(juce::String(), control.text);
    label->setFont(juce::Font(dialogFontHeight));
    // Without JUCE's default label border the text starts at the control's edge, and the tight
    // bounds of the resource leave it enough room.
    label->setBorderSize({});
    label->setJustificationType(labelJustification(control));
    return label;
}

std::unique_ptr<juce::TextEditor> createEditor(const DialogControlResource& control)
{
    auto editor = std::make_unique<juce::TextEditor>();
    const bool multiLine = has(control, ControlStyle::multiLine);
    editor->setMultiLine(multiLine, true);
    // Return makes a new line only where several lines can be typed. In single-line and read-only
    // fields it stays free for the default button.
    editor->setReturnKeyStartsNewLine(multiLine && !has(control, ControlStyle::readOnly));
    editor->setReadOnly(has(control, ControlStyle::readOnly));
    editor->setScrollbarsShown(multiLine);
    // Return and Escape reach the window, which presses the default button or cancels.
    editor->setEscapeAndReturnKeysConsumed(false);
    editor->setFont(juce::Font(dialogFontHeight));
    if (has(control, ControlStyle::password))
        editor->setPasswordCharacter(passwordCharacter);
    return editor;
}
} // namespace

int dialogUnitsAcross(int units)
{
    // Halves round away from zero: 7 units across are 10.5 pixels and become 11.
    return static_cast<int>(std::lround(units * pixelsPerUnitAcross));
}

int dialogUnitsDown(int units)
{
    // 14 units down are 22.75 pixels and become 23. Position and size are rounded separately, so
    // the edges of neighbouring controls can differ by a pixel from the rounded sum.
    return static_cast<int>(std::lround(units * pixelsPerUnitDown));
}

ResourceDialogControls::ResourceDialogControls(const DialogResource& resource, Notify notify)
    : resource(resource), notify(std::move(notify))
{
    setSize(dialogUnitsAcross(resource.width), dialogUnitsDown(resource.height));
    for (const auto& control : resource.controls)
    {
        auto component = createControl(control);
        const auto& r = control.bounds;
        const bool comboBox = control.kind == ControlKind::dropDownList || control.kind == ControlKind::editableComboBox;
        // Only the two kinds with a drop-down list are cut to one line: a list 60 units high in
        // the resource becomes min(60, 14) = 14 units, or 23 pixels, while one lower than 14 keeps
        // its height.
        component->setBounds(dialogUnitsAcross(r.x), dialogUnitsDown(r.y), dialogUnitsAcross(r.width),
                             dialogUnitsDown(comboBox ? std::min(r.height, closedComboBoxHeight) : r.height));
        component->setEnabled(!has(control, ControlStyle::disabled));
        // Unnamed controls are shown but get no component id and no place in the map, so no setter
        // or getter can reach them.
        if (control.id != unnamedControlId)
        {
            component->setComponentID(juce::String(control.id));
            byId.emplace(control.id, component.get());
        }
        // Adding the child does not show it, so a control with the hidden flag is not visible even
        // for a moment.
        addChildComponent(*component);
        component->setVisible(!has(control, ControlStyle::hidden));
        // Unnamed controls are kept here too: controls[i] must belong to resource.controls[i],
        // because firstFocusableControl pairs the two by index.
        controls.push_back(std::move(component));
    }
    // Runs after the loop because it colours the controls already in the list.
    colourTexts();
}

ResourceDialogControls::~ResourceDialogControls() = default;

// The window leaves its background unfilled (as the program's windows do), so the controls paint the
// dialog's face. Face and texts are the message boxes' colours: dialogs and boxes are the system's
// windows alike, outside the look's colour scheme.
void ResourceDialogControls::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::AlertWindow::backgroundColourId));
}

void ResourceDialogControls::lookAndFeelChanged()
{
    // The colours were copied into each control, where they hide those of the look and feel, so a
    // new look needs them copied again.
    colourTexts();
}

void ResourceDialogControls::colourTexts()
{
    const juce::Colour text = findColour(juce::AlertWindow::textColourId);
    for (const auto& control : controls)
    {
        // All five ids are set on every control without asking for its kind; an id that a control
        // does not draw with has no visible effect.
        control->setColour(juce::Label::textColourId, text);
        control->setColour(juce::ToggleButton::textColourId, text);
        control->setColour(juce::GroupComponent::textColourId, text);
        control->setColour(juce::TextButton::textColourOffId, text);
        control->setColour(juce::TextButton::textColourOnId, text);
    }
}

std::unique_ptr<juce::Component> ResourceDialogControls::createControl(const DialogControlResource& control)
{
    switch (control.kind)
    {
    case ControlKind::staticText:
        return createLabel(control);
    case ControlKind::edit:
    case ControlKind::richEdit:
    {
        auto editor = createEditor(control);
        // Registering here is what makes typing in the field reach textEditorTextChanged and so
        // notify.
        editor->addListener(this);
        return editor;
    }
    case ControlKind::checkBox:
    case ControlKind::pushButton:
    {
        // Both kinds are held as a juce::Button so that they share one listener registration;
        // buttonClicked then reports a check box and a push button in the same way.
        std::unique_ptr<juce::Button> button;
        if (control.kind == ControlKind::checkBox)
            button = std::make_unique<DialogCheckBox>(control.text);
        else
            button = std::make_unique<juce::TextButton>(control.text);
        button->addListener(this);
        return button;
    }
    case ControlKind::dropDownList:
    case ControlKind::editableComboBox:
    {
        auto comboBox = std::make_unique<juce::ComboBox>();
        comboBox->setEditableText(control.kind == ControlKind::editableComboBox);
        comboBox->addListener(this);
        return comboBox;
    }
    case ControlKind::progressBar:
        return std::make_unique<DialogProgressBar>();
    case ControlKind::picture:
        return std::make_unique<juce::ImageComponent>();
    case ControlKind::groupBox:
        return std::make_unique<juce::GroupComponent>(juce::String(), control.text);
    case ControlKind::etchedLine:
        // Leaves the switch for the return below it, which also gives a kind outside the
        // enumeration a component, so createControl does not return null.
        break;
    }
    return std::make_unique<EtchedLine>();
}

juce::Component* ResourceDialogControls::findControl(int id) const
{
    const auto found = byId.find(id);
    return found != byId.end() ? found->second : nullptr;
}

int ResourceDialogControls::enabledDefaultButton() const
{
    // The first push button with the default flag decides. If it is disabled, hidden or unnamed
    // the answer is 0, and no later default button is tried.
    for (const auto& control : resource.controls)
        if (control.kind == ControlKind::pushButton && has(control, ControlStyle::defaultButton))
        {
            const auto* button = findControl(control.id);
            return button != nullptr && button->isEnabled() && button->isVisible() ? control.id : 0;
        }
    return 0;
}

juce::Component* ResourceDialogControls::firstFocusableControl() const
{
    // The order of the resource decides. isVisible reads the control's own flag, so the search
    // also works before the dialog's window is on screen.
    for (size_t i = 0; i < controls.size(); ++i)
        if (takesFocus(resource.controls[i].kind) && controls[i]->isEnabled() && controls[i]->isVisible())
            return controls[i].get();
    return nullptr;
}

void ResourceDialogControls::setText(int id, const juce::String& text)
{
    // The component types are tried one after the other. The silent variants of setText keep a
    // change made by the program from coming back through notify as if the user had typed it.
    if (auto* label = find<juce::Label>(id))
        label->setText(text, juce::dontSendNotification);
    else if (auto* editor = find<juce::TextEditor>(id))
        editor->setText(text, false);
    else if (auto* button = find<juce::Button>(id))
        button->setButtonText(text);
    else if (auto* comboBox = find<juce::ComboBox>(id))
        comboBox->setText(text, juce::dontSendNotification);
    else if (auto* group = find<juce::GroupComponent>(id))
        group->setText(text);
}

juce::String ResourceDialogControls::getText(int id) const
{
    if (auto* label = find<juce::Label>(id))
        return label->getText();
    if (auto* editor = find<juce::TextEditor>(id))
        return editor->getText();
    if (auto* button = find<juce::Button>(id))
        return button->getButtonText();
    if (auto* comboBox = find<juce::ComboBox>(id))
        return comboBox->getText();
    if (auto* group = find<juce::GroupComponent>(id))
        return group->getText();
    // A control without text, such as a progress bar, reads the same as an unknown id: an empty
    // string.
    return {};
}

void ResourceDialogControls::setChecked(int id, bool checked)
{
    // Only check boxes are toggle buttons here, so the id of a push button changes nothing.
    if (auto* toggle = find<juce::ToggleButton>(id))
        toggle->setToggleState(checked, juce::dontSendNotification);
}

bool ResourceDialogControls::isChecked(int id) const
{
    const auto* toggle = find<juce::ToggleButton>(id);
    return toggle != nullptr && toggle->getToggleState();
}

int ResourceDialogControls::getSelection(int id) const
{
    const auto* comboBox = find<juce::ComboBox>(id);
    // -1 stands for a missing control as well as for a list with nothing chosen.
    return comboBox != nullptr ? comboBox->getSelectedItemIndex() : -1;
}

void ResourceDialogControls::setSelection(int id, int index)
{
    if (auto* comboBox = find<juce::ComboBox>(id))
    {
        // An index outside the list clears the choice, since JUCE reserves item id 0 for no
        // selection. With three items, -1 and 3 both clear it and 2 picks the last.
        if (index < 0 || index >= comboBox->getNumItems())
            comboBox->setSelectedId(0, juce::dontSendNotification);
        else
            comboBox->setSelectedItemIndex(index, juce::dontSendNotification);
    }
}

void ResourceDialogControls::setImage(int id, const juce::Image* image)
{
    // The control gets its own copy of the pixels, so the caller may change or delete its image
    // afterwards. A null image empties the picture.
    if (auto* picture = find<juce::ImageComponent>(id))
        picture->setImage(image != nullptr ? image->createCopy() : juce::Image());
}

// Item ids go on from the current count because JUCE does not allow id 0: the first item gets 1,
// and a call on a list of three starts at 4. Repeated calls append.
void ResourceDialogControls::addItems(int id, const juce::StringArray& items)
{
    // JUCE's drop-down list is as wide as its widest item already.
    if (auto* comboBox = find<juce::ComboBox>(id))
        for (const auto& item : items)
            comboBox->addItem(item, comboBox->getNumItems() + 1);
}

// A maximum that is not above the minimum leaves the bar empty.
void ResourceDialogControls::setProgressRange(int id, int minimum, int maximum)
{
    if (auto* bar = find<DialogProgressBar>(id))
        bar->setRange(minimum, maximum);
}

void ResourceDialogControls::setProgressPosition(int id, int position)
{
    // A position outside the range is stored as given; the bar limits it to empty or full when it
    // paints.
    if (auto* bar = find<DialogProgressBar>(id))
        bar->setPosition(position);
}

void ResourceDialogControls::buttonClicked(juce::Button* button)
{
    // The component id holds the control's number as text, set in the constructor. An unnamed
    // button has none and reports 0.
    notify(button->getComponentID().getIntValue(), ControlNotification::clicked);
}

void ResourceDialogControls::comboBoxChanged(juce::ComboBox* comboBox)
{
    // JUCE gives index -1 when the text is not that of the selected item. In an editable box this
    // means typed text, while a plain drop-down list always reports a change of selection.
    const bool typed = comboBox->isTextEditable() && comboBox->getSelectedItemIndex() < 0;
    notify(comboBox->getComponentID().getIntValue(),
           typed ? ControlNotification::comboBoxEdited : ControlNotification::selectionChanged);
}

void ResourceDialogControls::textEditorTextChanged(juce::TextEditor& editor)
{
    // Plain and rich edit fields both arrive here, since createControl makes the same kind of
    // editor for them.
    notify(editor.getComponentID().getIntValue(), ControlNotification::editChanged);
}
