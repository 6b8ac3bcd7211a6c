/*
 * Renames rows through a single edit field that is moved over the last column's cell of the chosen
 * row. Clicks store the row in lastClickedRow and open the field at once or after a delay; the end
 * of editing passes the text to the subclass. The field's visibility marks an edit in progress, so
 * hiding the field first is what makes closing it without a commit possible.
 */
#include "libraryviews/info/EditableCellTableComponent.h"

namespace
{
const juce::Colour fieldBackground(0xff292929); // 0xff383838 darkened by 0.35
const juce::Colour fieldText(0xffababab);
} // namespace

EditableCellTableComponent::EditableCellTableComponent(const juce::String& name) : CustomTableListComponent(name)
{
    editField.setColours(fieldBackground, fieldText);
    editField.addListener(this);
    addChildComponent(editField);
}

EditableCellTableComponent::~EditableCellTableComponent()
{
    editTimer.cancel();
    // Hidden quietly: a focus loss while the table goes must not commit.
    lastClickedRow = -1;
    editField.setVisible(false);
}

void EditableCellTableComponent::startEditing()
{
    // Rows may have gone during the delay, so the stored row is checked against the present count.
    if (lastClickedRow < 0 || lastClickedRow >= getNumRows())
        return;
    auto& listBox = getTableListBox();
    auto& header = listBox.getHeader();
    const auto column = header.getColumnPosition(header.getNumColumns(true) - 1);
    // The row position is relative to the list box, so the box's own position is added to place
    // the field, which is a child of this component.
    const auto row = listBox.getRowPosition(lastClickedRow, true) + listBox.getPosition();
    editField.setBounds(column.getX() + 1, row.getY() + 1, column.getWidth(), listBox.getHeaderHeight() - 3);
    editField.setText(getCellText(lastClickedRow));
    editField.setVisible(true);
    editField.toFront(false);
    editField.focusAndSelect(0, -1);
}

void EditableCellTableComponent::cellClicked(int row, int, const juce::MouseEvent&)
{
    // Compared before lastClickedRow is overwritten: clicking row 3 twice starts the delay,
    // clicking 3 and then 5 does not. A click outside the rows, -1, starts nothing.
    if (row == lastClickedRow && row != -1)
        editTimer.trigger(editDelayMilliseconds);
    lastClickedRow = row;
}

void EditableCellTableComponent::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    // The clicks that make up a double click may have started the delay, which would open the
    // field again.
    editTimer.cancel();
    lastClickedRow = row;
    startEditing();
}

void EditableCellTableComponent::listWasScrolled()
{
    dropEdit();
}

void EditableCellTableComponent::focusLost(FocusChangeType)
{
    if (editField.isVisible())
        dropEdit();
}

void EditableCellTableComponent::editingEnded(juce::NativeEditField&)
{
    // Hidden first: hiding takes the focus away, which ends the editing once more.
    const bool wasEditing = editField.isVisible();
    editField.setVisible(false);
    if (!wasEditing)
        return;
    // A blank text is dropped and the row keeps its name.
    if (const auto text = editField.getText().trim(); text.isNotEmpty())
        setCellText(text, lastClickedRow);
}

void EditableCellTableComponent::dropEdit()
{
    editTimer.cancel();
    editField.setVisible(false);
}
