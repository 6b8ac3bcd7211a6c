/*
 * Runs a dialog without a screen. The window copies the resource's controls into a map by id, and
 * runModal plays the script against them: each step changes a control, then notifies the dialog,
 * which may call the window's setters or end it from inside that call. The first result passed to
 * end is the one runModal returns. Setters ignore an id that is not in the map, and getters answer
 * it with an empty text, false or -1.
 */
#pragma once

#include "foundation/dialogs/DialogResource.h"
#include "foundation/dialogs/NativeDialog.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <vector>

// What a user does in a dialog run by RecordingMessageBoxes, in order:
//     DialogScript().type(1001, "Mix A").press(1)
// Steps on a disabled or hidden control do nothing, as in a real window; the steps stop when the
// dialog has ended. A dialog that the steps leave open ends with closingResult (as if the user
// pressed Escape and the dialog had let it through: 2 unless told).
struct DialogScript
{
    // The text is used by type alone; value holds 1 or 0 for check and the item index for select.
    struct Step
    {
        enum class Action { type, check, select, press } action;
        int id;
        juce::String text;
        int value;
    };
    std::vector<Step> steps;
    int closingResult = 2;

    DialogScript& type(int id, const juce::String& text) { return add({Step::Action::type, id, text, 0}); }
    DialogScript& check(int id, bool checked) { return add({Step::Action::check, id, {}, checked ? 1 : 0}); }
    DialogScript& select(int id, int index) { return add({Step::Action::select, id, {}, index}); }
    DialogScript& press(int id) { return add({Step::Action::press, id, {}, 0}); }
    DialogScript& closeWith(int result)
    {
        closingResult = result;
        return *this;
    }

private:
    DialogScript& add(Step step)
    {
        steps.push_back(std::move(step));
        return *this;
    }
};

// A dialog resource's controls in memory: the window that RecordingMessageBoxes runs a dialog in.
class FakeDialogWindow : public NativeDialogWindow
{
public:
    // Besides the current state this keeps progressRangeChanges, which counts calls, so a test can
    // tell a range set twice to the same values from one set once.
    struct Control
    {
        ControlKind kind;
        juce::String text;
        bool checked = false, enabled = true, visible = true, hasImage = false, focused = false;
        juce::StringArray items{};
        int selection = -1;
        std::pair<int, int> progressRange{0, 100};
        int progressRangeChanges = 0, progressPosition = 0;
        juce::Image image{}; // a copy of the picture shown
    };

    juce::String title;
    bool shown = false;
    std::map<int, Control> controls;

    // The dialog is held by reference and must outlive the window. Controls with the unnamed id
    // are left out, since a lookup by id could not tell them apart; of two controls sharing
    // another id, the later one replaces the earlier.
    FakeDialogWindow(const DialogResource& resource, juce::NativeDialog& dialog, DialogScript script)
        : dialog(dialog), script(std::move(script))
    {
        for (const auto& c : resource.controls)
            if (c.id != unnamedControlId)
                controls[c.id] = {c.kind, c.text, false, (c.style & ControlStyle::disabled) == 0,
                                  (c.style & ControlStyle::hidden) == 0};
    }

    void show(bool) override { shown = true; }

    int runModal() override
    {
        for (const auto& step : script.steps)
        {
            // Checked before each step, so a dialog that has already ended, even before runModal,
            // plays no more of them.
            if (result)
                break;
            play(step);
        }
        return result.value_or(script.closingResult);
    }

    void end(int value) override
    {
        // Later calls are ignored: after end(1), end(2) still leaves 1.
        if (!result)
            result = value;
    }

    void setTitle(const juce::String& text) override { title = text; }
    void setText(int id, const juce::String& text) override { with(id, [&](Control& c) { c.text = text; }); }
    juce::String getText(int id) override { return find(id) != nullptr ? find(id)->text : juce::String(); }
    void setChecked(int id, bool checked) override { with(id, [&](Control& c) { c.checked = checked; }); }
    bool isChecked(int id) override { return find(id) != nullptr && find(id)->checked; }
    int getSelection(int id) override { return find(id) != nullptr ? find(id)->selection : -1; }
    void setSelection(int id, int index) override
    {
        with(id, [&](Control& c) {
            // An index outside the items becomes -1, for which StringArray gives an empty string:
            // with three items, index 3 clears both the selection and the text.
            c.selection = index >= 0 && index < c.items.size() ? index : -1;
            c.text = c.items[c.selection];
        });
    }
    void setEnabled(int id, bool enabled) override { with(id, [&](Control& c) { c.enabled = enabled; }); }
    void setVisible(int id, bool visible) override { with(id, [&](Control& c) { c.visible = visible; }); }
    // Focus is not taken from the other controls, so the flag means that this one was focused at
    // some time.
    void selectAllAndFocus(int id) override { with(id, [](Control& c) { c.focused = true; }); }
    void setImage(int id, const juce::Image* image) override
    {
        with(id, [&](Control& c) {
            c.hasImage = image != nullptr;
            // juce::Image shares its pixels when assigned, so a real copy is needed to keep later
            // drawing by the caller out of the recorded picture.
            c.image = image != nullptr ? image->createCopy() : juce::Image();
        });
    }
    void addItems(int id, const juce::StringArray& items) override { with(id, [&](Control& c) { c.items.addArray(items); }); }
    void setProgressRange(int id, int minimum, int maximum) override
    {
        with(id, [&](Control& c) {
            c.progressRange = {minimum, maximum};
            ++c.progressRangeChanges;
        });
    }
    void setProgressPosition(int id, int position) override
    {
        // The position is stored as given, not limited to the range.
        with(id, [&](Control& c) { c.progressPosition = position; });
    }

private:
    Control* find(int id)
    {
        const auto found = controls.find(id);
        return found != controls.end() ? &found->second : nullptr;
    }

    template <typename Change>
    void with(int id, Change change)
    {
        if (auto* control = find(id))
            change(*control);
    }

    // The control is changed before the dialog is notified, so a handler that reads it back sees
    // the new state.
    void play(const DialogScript::Step& step)
    {
        auto* control = find(step.id);
        if (control == nullptr || !control->enabled || !control->visible)
            return;
        switch (step.action)
        {
        case DialogScript::Step::Action::type:
            // The selection stays as it was, even when the text typed into a combo box matches no
            // item.
            control->text = step.text;
            dialog.controlNotified(step.id, control->kind == ControlKind::editableComboBox
                                                ? ControlNotification::comboBoxEdited
                                                : ControlNotification::editChanged);
            break;
        case DialogScript::Step::Action::check:
            // Sets the given state rather than toggling, and notifies even if nothing changed.
            control->checked = step.value != 0;
            dialog.controlNotified(step.id, ControlNotification::clicked);
            break;
        case DialogScript::Step::Action::select:
            // Uses the window's own setter so that the text follows the selection; the
            // notification is sent even for an index out of range.
            setSelection(step.id, step.value);
            dialog.controlNotified(step.id, ControlNotification::selectionChanged);
            break;
        case DialogScript::Step::Action::press:
            dialog.controlNotified(step.id, ControlNotification::clicked);
            break;
        }
    }

    juce::NativeDialog& dialog;
    DialogScript script;
    // Empty until end is called, which tells a dialog left open from one that ended with 0.
    std::optional<int> result;
};
