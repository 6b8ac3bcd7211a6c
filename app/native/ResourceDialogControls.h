#pragma once

#include "foundation/dialogs/DialogResource.h"
#include "foundation/dialogs/NativeDialogWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The controls of a dialog resource as JUCE components, laid out at 1.5 pixels across and 1.625 down
// per dialog unit, each named by its id (component id = the id as text). The user's changes are
// reported with the control's id and notification code (ControlNotification); changes made through
// the operations below are not.
class ResourceDialogControls : public juce::Component,
                               private juce::Button::Listener,
                               private juce::ComboBox::Listener,
                               private juce::TextEditor::Listener
{
public:
    using Notify = std::function<void(int id, int notificationCode)>;

    ResourceDialogControls(const DialogResource& resource, Notify notify);
    ~ResourceDialogControls() override;

    // The first default button's id while it is enabled and showing, else 0.
    int enabledDefaultButton() const;
    // The control that the first focus goes to: the first enabled, visible one that takes focus.
    juce::Component* firstFocusableControl() const;
    juce::Component* findControl(int id) const;

    void setText(int id, const juce::String& text);
    juce::String getText(int id) const;
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    int getSelection(int id) const;
    void setSelection(int id, int index);
    void setImage(int id, const juce::Image* image);
    void addItems(int id, const juce::StringArray& items);
    void setProgressRange(int id, int minimum, int maximum); // any thread
    void setProgressPosition(int id, int position);          // any thread

    void paint(juce::Graphics& g) override;
    void lookAndFeelChanged() override;

private:
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    std::unique_ptr<juce::Component> createControl(const DialogControlResource& control);
    // Labels, check boxes, group titles and buttons in the face's text colour.
    void colourTexts();
    template <typename ComponentType>
    ComponentType* find(int id) const
    {
        return dynamic_cast<ComponentType*>(findControl(id));
    }

    const DialogResource& resource;
    Notify notify;
    std::vector<std::unique_ptr<juce::Component>> controls; // in the table's (tab) order
    std::map<int, juce::Component*> byId;
};

// Pixels of a length in dialog units, across and down.
int dialogUnitsAcross(int units);
int dialogUnitsDown(int units);
