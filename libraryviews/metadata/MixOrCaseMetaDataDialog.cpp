/*
 * Implements what the mix and case dialogs have in common, as one template over two record types
 * with the same field names. Small overloads, chosen by record type, hide which library call reads
 * or writes a record. Unlike an update by column mask, these writes hand over the whole record, so
 * each write starts from a full copy into which only the edited controls were read. Both write
 * paths hold one write lock and one transaction over all items and commit after the last.
 */
#include "libraryviews/metadata/MixOrCaseMetaDataDialog.h"

#include "libraryviews/metadata/MetaDataTexts.h"
#include "musicdb/records/CaseMd.h"
#include "musicdb/records/MixMd.h"

namespace
{
// The positions of the fields among the mix (and case) columns without the key.
enum Bit
{
    nameBit = 0,
    genreBit = 5,
    yearBit = 6,
    ratingBit = 7,
    producerBit = 8,
    remixerBit = 9,
    commentsBit = 13
};

// Each record type gets its own static table, which outlives the dialogs that refer to it. The
// name sits on control 1029, the base class's titleEdit, so the base class's enabling of the title
// applies to it.
template <typename Item>
const MetaDataFieldBindings<Item>& recordBindings()
{
    static const MetaDataFieldBindings<Item> bindings({
        {1029, nameBit, 128, &Item::name},
        {1047, genreBit, 128, &Item::genre},
        {1005, yearBit, 4, &Item::year},
        {1007, ratingBit, 1, &Item::rating},
        {1011, commentsBit, 256, &Item::comments},
        {1012, producerBit, 128, &Item::producer},
        {1014, remixerBit, 128, &Item::remixer},
    });
    return bindings;
}

// These ids hold for this dialog layout only: 1056 is the creation date here but the file size in
// the track dialog.
enum Fact
{
    playTime = 1054,
    timesPlayed = 1055,
    dateCreated = 1056,
    dateModified = 1057
};

// The last parameter only selects the overload, since functions cannot differ by return type
// alone. It is passed as a null pointer of the record type and not read.
tl::MixMd readLibraryRecord(MusicRepository& library, const MusicRepository::AnyLock& lock, juce::int64 id,
                            const tl::MixMd*)
{
    return library.getMix(lock, id);
}

tl::CaseMd readLibraryRecord(MusicRepository& library, const MusicRepository::AnyLock& lock, juce::int64 id,
                             const tl::CaseMd*)
{
    return library.getCase(lock, id);
}

// Here the record's own type selects the overload, so no extra parameter is needed.
void writeLibraryRecord(MusicRepository& library, const MusicRepository::WriteLock& lock,
                        ScopedTransaction& transaction, juce::int64 id, const tl::MixMd& record)
{
    library.updateMix(lock, transaction, id, record);
}

void writeLibraryRecord(MusicRepository& library, const MusicRepository::WriteLock& lock,
                        ScopedTransaction& transaction, juce::int64 id, const tl::CaseMd& record)
{
    library.updateCase(lock, transaction, id, record);
}
} // namespace

template <typename Item>
MixOrCaseMetaDataDialog<Item>::MixOrCaseMetaDataDialog(const char* resourceName, const char* keyPrefix,
                                                         const juce::String& title,
                                                         const std::vector<juce::int64>& selectedIds,
                                                         const std::vector<juce::int64>& listIds, int currentIndex)
    : MetaDataDialog<Item>(resourceName, title, selectedIds, listIds, currentIndex, recordBindings<Item>()),
      keyPrefix(keyPrefix)
{
}

// The bits are 5, 6, 7, 8, 9 and 13, which gives 0x23E0. The name is left out, so a name bit in
// changedMask is masked away when several items are stored.
template <typename Item>
std::uint64_t MixOrCaseMetaDataDialog<Item>::commonSharedFields()
{
    std::uint64_t mask = 0;
    for (const int bit : {genreBit, yearBit, remixerBit, commentsBit, ratingBit, producerBit})
        mask |= std::uint64_t(1) << bit;
    return mask;
}

template <typename Item>
Item MixOrCaseMetaDataDialog<Item>::readRecord(const MusicRepository::AnyLock& lock, juce::int64 id)
{
    // The base class depends on the template parameter, so its members are found only through
    // this->, here and below.
    return readLibraryRecord(this->library(), lock, id, static_cast<const Item*>(nullptr));
}

template <typename Item>
void MixOrCaseMetaDataDialog<Item>::prepareDialog()
{
    // The keys are joined from the prefix and a field name at run time, while MetaDataLabel holds
    // a plain character pointer. They are therefore translated in this loop, and only the fixed
    // keys go through setMetaDataLabels.
    const juce::String prefix(keyPrefix);
    const struct
    {
        int id;
        const char* field;
        bool colon;
    } fields[] = {{1031, "name", false},          {1033, "genre", false},        {1034, "year", false},
                  {1036, "rating", false},        {1041, "producer", false},     {1045, "remixer", false},
                  {1040, "comments", false},      {1051, "play_time_secs", true}, {1043, "times_played", true},
                  {1052, "date_created", true},   {1053, "date_modified", true}};
    for (const auto& field : fields)
        this->setItemText(field.id, juce::translate(prefix + field.field) + (field.colon ? ":" : ""));
    setMetaDataLabels(*this, {{1044, "metadata_previous"}, {1046, "metadata_next"}, {1, "ok"}, {2, "cancel"}});
}

template <typename Item>
void MixOrCaseMetaDataDialog<Item>::showFacts(const Item& record)
{
    this->setItemText(playTime, playTimeText(record.play_time_secs));
    this->setItemText(timesPlayed, juce::String(record.times_played));
    this->setItemText(dateCreated, dateText(record.date_created));
    this->setItemText(dateModified, record.date_modified != 0 ? dateText(record.date_modified) : juce::String("-"));
    // Control 0 is the window title, which takes the record's name.
    this->setItemText(0, record.name);
}

template <typename Item>
void MixOrCaseMetaDataDialog<Item>::showNoFacts()
{
    for (const int fact : {playTime, timesPlayed, dateCreated, dateModified})
        this->setItemText(fact, "-");
}

template <typename Item>
void MixOrCaseMetaDataDialog<Item>::writeToSelection(std::uint64_t mask)
{
    auto& library = this->library();
    // The lock is taken before the first read and held through the commit, so no other writer can
    // change a record between its reading and its writing.
    const MusicRepository::WriteLock lock(library);
    ScopedTransaction transaction(library);
    for (const auto id : this->getSelectedIds())
    {
        // Each item is read afresh because the whole record is written back. Controls outside the
        // mask are ignored, so every item keeps its own name and its untouched fields.
        auto record = readRecord(lock, id);
        this->readControls(record, mask);
        writeLibraryRecord(library, lock, transaction, id, record);
    }
    transaction.commit();
}

template <typename Item>
void MixOrCaseMetaDataDialog<Item>::writePending(const std::map<juce::int64, std::pair<std::uint64_t, Item>>& edits)
{
    auto& library = this->library();
    const MusicRepository::WriteLock lock(library);
    ScopedTransaction transaction(library);
    // The kept records are already complete, so the mask in edit.first is not needed here, unlike
    // for tracks.
    for (const auto& [id, edit] : edits)
        writeLibraryRecord(library, lock, transaction, id, edit.second);
    // Committing after the loop makes the edits of all items one unit of work.
    transaction.commit();
}

// A further record type would need a line here, its own read and write overloads, and an
// instantiation of the base class.
template class MixOrCaseMetaDataDialog<tl::MixMd>;
template class MixOrCaseMetaDataDialog<tl::CaseMd>;
