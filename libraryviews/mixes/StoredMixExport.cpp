/*
 * Prepares a stored mix for the exporter without touching the editor: the document is loaded
 * separately, and each step must succeed before the next one starts.
 */
#include "libraryviews/mixes/StoredMixExport.h"

#include "exchange/helpers/MixTracks.h"
#include "exchange/mixexport/MixExportManager.h"
#include "exchange/mixexport/MixExportTarget.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/repository/MusicRepository.h"

#include <memory>

namespace
{
constexpr int nothingMissing = 1;
constexpr int missingLocated = 2;

// An empty file stands for no choice; a missing message box service gives the same result, so the
// caller needs one check.
juce::File chooseTarget(const juce::File& proposed)
{
    auto* chooser = MessageBoxService::installed();
    if (chooser == nullptr)
        return {};
    return chooser->chooseFileToSave(juce::translate("menu_item_title_export_mix"), proposed, "*.ogg", true);
}
} // namespace

bool exportStoredMix(MusicRepository& repository, juce::int64 mixId, MixExportManager& exporter)
{
    auto document = std::make_unique<MixDocument>(juce::String());
    if (loadStoredMix(mixId, repository, *document).isNotEmpty())
        return false;
    const int located = locateMissingMixTracks(*document, false);
    if (located != nothingMissing && located != missingLocated)
        return false;
    juce::String name;
    {
        // Held only for reading the name, so the library is not locked while the chooser waits for
        // the user.
        MusicRepository::ReadLock lock(repository);
        name = repository.getMix(lock, mixId).name;
    }
    const juce::File target = chooseTarget(proposedMixExportFile(name));
    if (target == juce::File())
        return false;
    // Until here an early return frees the document; release() hands it over to the exporter.
    return exporter.startExport(-1, -1, document.release(), target);
}
