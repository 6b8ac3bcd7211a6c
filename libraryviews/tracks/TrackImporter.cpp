/*
 * Receives the callbacks of an import, turns them into progress updates and ends the import on
 * request. The start of a file leads to a report, which checks for a stop before anything is
 * shown; the end of a scan checks for a stop only. Cancelling works by throwing through the import
 * code, so the caller must catch the exception.
 */
#include "libraryviews/tracks/TrackImporter.h"

#include "foundation/dialogs/ScopedProgressHandler.h"
#include "musicdb/discid/DiscIdDictionary.h"

#include <algorithm>

namespace
{
constexpr juce::uint32 reportIntervalMs = 250;
} // namespace

TrackImporter::TrackImporter(ScopedProgressHandler* progress, std::function<bool()> shouldStop,
                             DiscIdDictionary& volumes, int total, Clock clock)
    : progress(progress), shouldStop(std::move(shouldStop)), volumes(volumes), clock(std::move(clock)),
      tagNameMap(tl::TagInserter::createTagNameMap()), total(total)
{
}

TrackImporter::~TrackImporter() = default;

void TrackImporter::fileBegun(const juce::String&, int, int fileNumber)
{
    reportProgress(fileNumber, total);
}

void TrackImporter::fileScanned(const juce::String&, int, int)
{
    checkCancel();
}

void TrackImporter::getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location)
{
    discId = volumes.getDiscId(path);
    location = path;
}

void TrackImporter::reportProgress(int scannedFiles, int totalFiles)
{
    // A folder that grew since it was counted must not show more than all of it.
    scanned = scannedFiles;
    // If 10 files were counted and the 12th begins, the total becomes 12 and the bar stays at
    // full.
    total = std::max(totalFiles, scannedFiles);
    checkCancel();
    const juce::uint32 now = clock();
    // Unsigned subtraction survives the wrap of the millisecond counter: from 4294967290 to 300
    // gives 306, which is due. The last file is reported regardless of the interval.
    if (now - lastReport <= reportIntervalMs && scanned != total)
        return;
    lastReport = now;
    if (progress == nullptr)
        return;
    const juce::String counts = " (" + juce::String(scanned) + "/" + juce::String(total) + ")";
    progress->update(double(scanned) / double(total),
                     [counts] { return juce::translate("import_scanned_files_message") + counts; });
}

void TrackImporter::checkCancel() const
{
    if (shouldStop())
        throw tl::ImportCancelException();
}
