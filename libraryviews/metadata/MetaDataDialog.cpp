/*
 * Runs the editing session common to the metadata dialogs, in one of two modes set by the number
 * of selected items. User changes arrive in commandReceived, which collects the touched fields in
 * changedMask until storeCurrent consumes them. In single mode they go to pendingEdits on each
 * step and on closing, and the library is written once, when the dialog closes without Cancel. In
 * multiple mode nothing is kept: closing writes the changed shared fields directly to the
 * selection. Showing an item resets changedMask, so the current item must be stored before another
 * is shown.
 */
#include "libraryviews/metadata/MetaDataDialog.h"

#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/CaseMd.h"
#include "musicdb/records/MixMd.h"
#include "musicdb/records/TrackMd.h"
#include "musicdb/tags/GenreTable.h"

template <typename Item>
MetaDataDialog<Item>::MetaDataDialog(const char* resourceName, const juce::String& title,
                                       const std::vector<juce::int64>& selectedIds,
                                       const std::vector<juce::int64>& listIds, int currentIndex,
                                       const MetaDataFieldBindings<Item>& bindings)
    : juce::NativeDialog(resourceName, title), selectedIds(selectedIds), listIds(listIds), bindings(bindings),
      currentIndex(currentIndex)
{
    // A caller's row of an id that its list no longer holds (-1) would read outside the list: the
    // dialog shows the first selected item instead, without stepping.
    if (currentIndex < 0 || size_t(currentIndex) >= listIds.size())
        this->currentIndex = -1;
}

template <typename Item>
MusicRepository& MetaDataDialog<Item>::library() const
{
    return *RepositoryHolder::getComputerRepository();
}

template <typename Item>
bool MetaDataDialog<Item>::initDialog()
{
    // The genre list has to be filled before the first item is shown, because showGenre selects by
    // index into this same list.
    prepareDialog();
    fillComboBox(genreComboBox, tl::getGenreNames());
    if (showsItems())
        showCurrent();
    return true;
}

template <typename Item>
bool MetaDataDialog<Item>::commandReceived(int id)
{
    if (id == nextButton)
        step(1);
    else if (id == previousButton)
        step(-1);
    else if (const auto* binding = bindings.find(id))
    {
        // The bit is set by a change as such, even if the user types the old value back.
        changedMask |= binding->mask();
        // Text beyond the limit is cut at the end: "20245" in a year of 4 characters becomes
        // "2024". fieldEdited runs afterwards and so reads the final text.
        const auto text = getItemText(id, {});
        if (text.length() > binding->maxLength)
            setItemText(id, text.substring(0, binding->maxLength));
        fieldEdited(id);
    }
    return false;
}

template <typename Item>
void MetaDataDialog<Item>::dialogClosed(int result)
{
    // Cancel drops the kept edits simply by not writing them.
    if (result == cancelButton || !showsItems())
        return;
    storeCurrent();
    if (!pendingEdits.empty())
        writePending(pendingEdits);
}

template <typename Item>
void MetaDataDialog<Item>::step(int delta)
{
    const int next = currentIndex + delta;
    // The test for a negative currentIndex is needed by itself: from -1, a step forward would give
    // 0 and pass the range check.
    if (currentIndex < 0 || next < 0 || size_t(next) >= listIds.size())
        return;
    // Storing comes before the index moves, since shownId derives from it and the edits would
    // otherwise land on the next item.
    storeCurrent();
    currentIndex = next;
    showCurrent();
}

template <typename Item>
void MetaDataDialog<Item>::showCurrent()
{
    if (isMultiple())
        showMultiple();
    else
        showSingle();
}

template <typename Item>
void MetaDataDialog<Item>::storeCurrent()
{
    if (isMultiple())
    {
        // Only touched fields are written, so values that differ between the items survive unless
        // the user typed over them.
        if (const auto mask = changedMask & sharedFieldMask(); mask != 0)
            writeToSelection(mask);
        changedMask = 0;
    }
    else
        storeSingle();
}

template <typename Item>
bool MetaDataDialog<Item>::showsItems() const
{
    return !listIds.empty() && (currentIndex >= 0 || !selectedIds.empty());
}

template <typename Item>
juce::int64 MetaDataDialog<Item>::shownId() const
{
    return currentIndex >= 0 ? listIds[size_t(currentIndex)] : selectedIds.front();
}

template <typename Item>
Item MetaDataDialog<Item>::shownRecord()
{
    // Kept edits win over the library, so returning to an item shows what was typed and further
    // edits build on it.
    if (const auto pending = pendingEdits.find(shownId()); pending != pendingEdits.end())
        return pending->second.second;
    const MusicRepository::ReadLock lock(library());
    return readRecord(lock, shownId());
}

template <typename Item>
void MetaDataDialog<Item>::showSingle()
{
    setItemEnabled(previousButton, currentIndex > 0);
    setItemEnabled(nextButton, currentIndex >= 0 && size_t(currentIndex) + 1 < listIds.size());
    setItemEnabled(titleEdit, true);
    const auto record = shownRecord();
    if (currentIndex >= 0)
        currentIndexChanged.emit(currentIndex);
    for (const auto& binding : bindings)
        setItemText(binding.controlId, fieldText(record, binding));
    showFacts(record);
    showGenre(record.genre, true);
    // Filling the controls is no edit.
    changedMask = 0;
}

template <typename Item>
void MetaDataDialog<Item>::showMultiple()
{
    setItemVisible(previousButton, false);
    setItemVisible(nextButton, false);
    setItemText(0, TRANS("metadata_multiple_item_information"));
    disableUnsharedControls();

    // The records are copied under the lock, which ends before the controls are filled.
    std::vector<Item> records;
    {
        const MusicRepository::ReadLock lock(library());
        for (const auto id : selectedIds)
            records.push_back(readRecord(lock, id));
    }
    const auto shared = sharedFieldMask();
    for (const auto& binding : bindings)
    {
        if ((shared & binding.mask()) == 0)
            continue;
        // Values are compared as shown, not as stored: tempos of 120.001 and 120.004 both read
        // "120.00" and count as the same. front() is valid because this mode has at least two
        // items.
        const auto text = fieldText(records.front(), binding);
        const bool same = std::all_of(records.begin(), records.end(),
                                      [&](const Item& r) { return fieldText(r, binding) == text; });
        if (same)
            setItemText(binding.controlId, text);
        if (binding.controlId == genreComboBox)
            showGenre(records.front().genre, same);
    }
    showNoFacts();
    changedMask = 0;
}

template <typename Item>
void MetaDataDialog<Item>::showGenre(const juce::String& genre, bool shared)
{
    // The search ignores case. Differing genres give -1, which clears the selection.
    const int index = shared ? tl::getGenreNames().indexOf(genre, true) : -1;
    // An unlisted genre stays as the edit text: clearing the selection would empty it.
    if (index >= 0 || !shared)
        setComboBoxSelection(genreComboBox, index);
}

template <typename Item>
void MetaDataDialog<Item>::storeSingle()
{
    if (changedMask == 0)
        return;
    const auto id = shownId();
    auto record = shownRecord();
    // Fields the user left alone are not read back, because the shown text can be less exact: a
    // tempo of 127.996 shows as "128.00" and would be rounded.
    readControls(record, changedMask);
    // Masks add up over visits: a genre edited first and a year edited on returning leave both
    // bits set.
    if (const auto pending = pendingEdits.find(id); pending == pendingEdits.end())
        pendingEdits.emplace(id, std::make_pair(changedMask, std::move(record)));
    else
        pending->second = {pending->second.first | changedMask, std::move(record)};
    changedMask = 0;
}

template <typename Item>
void MetaDataDialog<Item>::readControls(Item& record, std::uint64_t mask)
{
    for (const auto& binding : bindings)
        if ((mask & binding.mask()) != 0)
            readFieldText(record, binding, getItemText(binding.controlId, {}));
}

// The member functions are defined in this source file, so a further record type needs its own
// line here to link.
template class MetaDataDialog<tl::TrackMd>;
template class MetaDataDialog<tl::MixMd>;
template class MetaDataDialog<tl::CaseMd>;
