#pragma once

#include "app/native/NativeEditField.h"
#include "app/tables/CustomTableListComponent.h"
#include "foundation/async/DelayedAsyncUpdaterHandler.h"

// A table whose rows are renamed in place: a click on the row clicked last opens an edit field over
// the row's cell in the last column 500 ms later, a double click opens it at once. The end of
// editing in the field (its focus loss or Escape) commits a non-blank text through setCellText;
// scrolling, a selection change or the table's focus loss close the field without committing.
// Message thread.
class EditableCellTableComponent : public CustomTableListComponent, public juce::INativeEditFieldCallback
{
public:
    static constexpr int editDelayMilliseconds = 500;

    explicit EditableCellTableComponent(const juce::String& name);
    ~EditableCellTableComponent() override;

    // The row's new text (trimmed, not empty); a negative row does nothing.
    virtual void setCellText(const juce::String& text, int row) = 0;
    // The text the edit field starts with; empty for a negative row.
    virtual juce::String getCellText(int row) = 0;

    // Shows the field over the last clicked row's cell with all of its text selected.
    void startEditing();
    bool isEditing() const { return editField.isVisible(); }
    juce::NativeEditField& getEditField() { return editField; }

    void cellClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& e) override;
    void listWasScrolled() override;
    void focusLost(FocusChangeType cause) override;

    void textChanged(juce::NativeEditField&) override {}
    void focusGained(juce::NativeEditField&) override {}
    void editingEnded(juce::NativeEditField& field) override;

protected:
    // Closes the field, and drops a rename still waiting for its delay, without committing.
    void dropEdit();

private:
    juce::NativeEditField editField;
    DelayedAsyncUpdaterHandler editTimer{[this] { startEditing(); }};
    int lastClickedRow = -1;
};
