/*
 * Supplies the two operation tables, one for mixes and one for cases, that let a single
 * synchronisation routine handle both kinds. The caller looks up an item's name, searches the
 * destination for it, deletes what is to be replaced and then copies. Device deletions go straight
 * to the repository, while computer deletions go through the library view.
 */
#include "exchange/sync/SyncedCollection.h"

#include "exchange/helpers/MixTracks.h"
#include "exchange/sync/CaseCopy.h"
#include "exchange/sync/MixCopy.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
// The member pointer picks the view, so both kinds share the null checks. A null result is logged
// here, and the callers then skip the deletion.
template <typename View>
View* computerView(View* (ILibraryComponent::*viewOf)())
{
    auto* library = VantrelleHolder::getComputerLibraryComponent();
    auto* view = library != nullptr ? (library->*viewOf)() : nullptr;
    if (view == nullptr)
        logWarning("Synchronisation: no computer library view to replace a mix or case through");
    return view;
}
} // namespace

// Entries are matched to the struct's fields by position. The two keys have the same type, so
// swapping them would still compile.
const SyncedCollection syncedMixes{
    "synching_mix_progress",
    "mix_already_exists",
    [](MusicRepository& library, juce::int64 id) {
        const MusicRepository::ReadLock lock(library);
        return library.getMix(lock, id).name;
    },
    [](MusicRepository& library, const juce::String& name) {
        const MusicRepository::ReadLock lock(library);
        return library.findMixIdsByName(lock, name);
    },
    [](MusicRepository& device, juce::int64 id) {
        const MusicRepository::WriteLock lock(device);
        device.deleteMix(lock, id);
    },
    [](const std::vector<juce::int64>& ids) {
        // Takes the whole list of same-named ids, unlike the device entry above, which deletes a
        // single one.
        if (auto* view = computerView(&ILibraryComponent::getMixLibraryComponent))
            view->deleteMixes(ids);
    },
    getMixTrackIds,
    copyMix,
};

// Mirrors syncedMixes entry for entry. A field added to the struct needs a value in both tables.
const SyncedCollection syncedCases{
    "synching_case_progress",
    "case_already_exists",
    [](MusicRepository& library, juce::int64 id) {
        const MusicRepository::ReadLock lock(library);
        return library.getCase(lock, id).name;
    },
    [](MusicRepository& library, const juce::String& name) {
        const MusicRepository::ReadLock lock(library);
        return library.findCaseIdsByName(lock, name);
    },
    [](MusicRepository& device, juce::int64 id) {
        const MusicRepository::WriteLock lock(device);
        device.deleteCase(lock, id);
    },
    [](const std::vector<juce::int64>& ids) {
        if (auto* view = computerView(&ILibraryComponent::getCaseLibraryComponent))
            view->deleteCases(ids);
    },
    getCaseTrackIds,
    copyCase,
};
