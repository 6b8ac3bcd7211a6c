/*
 * Supplies the mix side of the shared info table: ids come from the repository, while opening,
 * naming and deleting go to the mix view. A finished rename arrives in setCellText, which checks
 * the name, writes it and then has the view refresh its list.
 */
#include "libraryviews/info/MixInfoTableComponent.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
// Filled by position, so the order must follow the fields of Texts. The base class keeps a
// reference to it, which is why it has static lifetime.
const NamedItemInfoTableComponent::Texts mixTexts{
    "mixes_button_text",          "mixs",
    "remove_mix_title",           "remove_mixes_title",
    "remove_mix_from_library_message", "remove_mixes_from_library_message",
    "could_not_remove_mix_title", "could_not_remove_mix_message"};
constexpr int mixNameColumn = 0;
} // namespace

MixInfoTableComponent::MixInfoTableComponent(MixLibraryComponent& mixLibrary)
    : NamedItemInfoTableComponent("MixInfo", mixLibrary, mixLibrary, mixLibrary, mixTexts), mixLibrary(mixLibrary)
{
    // Loaded here because a virtual call from the base constructor would not reach this class's
    // queryIds.
    reloadIds();
    updateContentAndRepaint();
}

std::vector<juce::int64> MixInfoTableComponent::queryIds()
{
    return getRepository().queryMixIds(nullptr, {mixNameColumn}, 0);
}

juce::int64 MixInfoTableComponent::getCurrentId()
{
    return mixLibrary.getCurrentMixId();
}

void MixInfoTableComponent::openItem(juce::int64 id)
{
    mixLibrary.openMix(id);
}

juce::String MixInfoTableComponent::getItemName(juce::int64 id)
{
    return mixLibrary.getMixRecord(id).name;
}

void MixInfoTableComponent::deleteItems(const std::vector<juce::int64>& itemIds)
{
    mixLibrary.deleteMixes(itemIds);
}

void MixInfoTableComponent::setCellText(const juce::String& text, int row)
{
    const auto mixId = idOfRow(row);
    if (mixId < 0)
        return;
    auto record = mixLibrary.getMixRecord(mixId);
    // The name check below is given no id to leave out, so an unchanged name returns here before
    // it can meet its own record.
    if (text == record.name)
        return;
    auto& repository = getRepository();
    {
        // One write lock spans the check and the write, so no other writer can take the name in
        // between.
        const MusicRepository::WriteLock lock(repository);
        if (repository.mixNameExists(lock, text))
        {
            showNativeMessageBox(MessageBoxIcon::none, juce::translate("edit_mix_same_name_title"),
                                 juce::translate("edit_mix_same_name_message"));
            return;
        }
        if (mixId == mixLibrary.getCurrentMixId())
            mixLibrary.saveCurrentMixRecord(text);
        else
        {
            // The user kept another mix open (cancelled its save prompt): only this record changes.
            ScopedTransaction transaction(repository);
            record.name = text;
            repository.updateMix(lock, transaction, mixId, record);
            transaction.commit();
        }
    }
    // The block above has released the write lock by the time the list is refreshed.
    mixLibrary.refreshMixList();
}
