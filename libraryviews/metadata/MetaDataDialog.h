#pragma once

#include "foundation/dialogs/NativeDialog.h"
#include "foundation/signals/Signal.h"
#include "libraryviews/metadata/MetaDataFieldBinding.h"
#include "musicdb/repository/MusicRepository.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// What the track, mix and case metadata dialogs share: a modal dialog over selected items of a list,
// on the computer library. With one selected item it shows that item and steps through the whole list
// with Previous and Next, keeping every item's edits until OK; with several it shows the values they
// share and writes each changed field to all of them:
//     EditTrackMetaDataDialog dialog(TRANS("edit_track_title"), selectedIds, rows, startRow);
//     dialog.currentIndexChanged.connect([&](int row) { selectRow(row); });
//     if (dialog.runModalLoop() == 1) { flush; refresh; }
// The id lists belong to the caller and must outlive the dialog. Message thread only.
template <typename Item>
class MetaDataDialog : public juce::NativeDialog
{
public:
    // The list index of each item shown in single mode.
    lite::signals::Signal<void(int)> currentIndexChanged;

    enum Control
    {
        okButton = 1,
        cancelButton = 2,
        titleEdit = 1029,
        genreComboBox = 1047,
        previousButton = 1044,
        nextButton = 1046
    };

protected:
    // An index outside listIds shows the first selected item.
    MetaDataDialog(const char* resourceName, const juce::String& title, const std::vector<juce::int64>& selectedIds,
                   const std::vector<juce::int64>& listIds, int currentIndex,
                   const MetaDataFieldBindings<Item>& bindings);

    // The kind's own parts.
    virtual Item readRecord(const MusicRepository::AnyLock& lock, juce::int64 id) = 0;
    // The labels and anything else the dialog shows before the first item.
    virtual void prepareDialog() = 0;
    // The read-only facts, the window title and the picture of one record; "-" everywhere for several.
    virtual void showFacts(const Item& record) = 0;
    virtual void showNoFacts() = 0;
    // Multiple mode: the controls that several items never share are emptied or disabled.
    virtual void disableUnsharedControls() = 0;
    // The fields compared and written in multiple mode.
    virtual std::uint64_t sharedFieldMask() const = 0;
    // Multiple mode's write of the changed fields (in mask) to every selected item.
    virtual void writeToSelection(std::uint64_t mask) = 0;
    // OK's write of the kept edits, in ascending id order: (changed-field mask, full record) per item.
    virtual void writePending(const std::map<juce::int64, std::pair<std::uint64_t, Item>>& edits) = 0;
    // A bound control's text changed (after truncation).
    virtual void fieldEdited(int) {}

    bool isMultiple() const { return selectedIds.size() >= 2; }
    // Reads the bound controls whose bits are in mask into record.
    void readControls(Item& record, std::uint64_t mask);
    MusicRepository& library() const;
    const std::vector<juce::int64>& getSelectedIds() const { return selectedIds; }

private:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

    // Nothing is shown or stored over an empty list (or without a selection to fall back on).
    bool showsItems() const;
    // The item shown in single mode: the list's at the current index, or the first selected one.
    juce::int64 shownId() const;
    // Its record with the edits kept for it, else as the library holds it.
    Item shownRecord();
    void showCurrent();
    void showSingle();
    void showMultiple();
    void storeCurrent();
    void storeSingle();
    void step(int delta);
    void showGenre(const juce::String& genre, bool shared);

    const std::vector<juce::int64>& selectedIds;
    const std::vector<juce::int64>& listIds;
    const MetaDataFieldBindings<Item>& bindings;
    std::map<juce::int64, std::pair<std::uint64_t, Item>> pendingEdits;
    int currentIndex;
    std::uint64_t changedMask = 0;
};
