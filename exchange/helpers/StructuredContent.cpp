/*
 * Answers for a track's analysis result and sends tracks back to the analyser when that result is
 * unusable or the user wants a new one. The flags in the track's row decide what happens. Each
 * change is made on a copy of the row, of which a single column is written back, and the analyser
 * queue is told only after the flags are stored.
 */
#include "exchange/helpers/StructuredContent.h"

#include "exchange/helpers/TrackFiles.h"
#include "exchange/helpers/TrackRows.h"
#include "exchange/helpers/TrackState.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/files/CacheFiles.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/VantrelleHolder.h"
#include "musicdb/records/TrackFlags.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
constexpr int structuredContentKind = 0;
constexpr int peakDataKind = 1;

juce::File cacheFileOf(const tl::TrackMd& track, int kind)
{
    return juce::File(getCacheFilePath(kind, track.location, 0));
}

// Unanalysed again, so the analyser takes the track; the user's own tag edits stay protected.
int flagsForReanalysis(int flags)
{
    // Keeps one bit, so the analysed bit and the rest are cleared. A track without user edits ends
    // at 0, which analyseNow passes over should the same id turn up again in its list.
    return flags & trackflags::userEdited;
}

void refreshAnalyzerQueue()
{
    if (auto* queue = VantrelleHolder::getTrackAnalyzerQueue())
        queue->refresh();
}
} // namespace

juce::String getStructuredContentFile(MusicRepository& repository, juce::int64 trackId)
{
    const auto track = readTrackRow(repository, trackId, true);
    if (track == nullptr || (track->track_flags & trackflags::analysed) == 0)
        return {};
    // The file wins over the row: once it exists, the row's text is neither looked at nor moved.
    const auto cacheFile = cacheFileOf(*track, structuredContentKind);
    if (cacheFile.existsAsFile())
        return cacheFile.loadFileAsString();

    tl::TrackMd record = *track;
    // Only the outermost element is parsed, which is enough to tell XML from other content without
    // building the whole tree.
    const bool isXml = juce::XmlDocument(track->structured_ct).getDocumentElement(true) != nullptr;
    if (isXml)
    {
        replaceFileTextSafely(cacheFile, track->structured_ct);
        record.structured_ct = {};
        updateTrackColumn(repository, trackId, record, TrackColumn::structured_ct);
    }
    else
    {
        record.track_flags = flagsForReanalysis(record.track_flags);
        updateTrackColumn(repository, trackId, record, TrackColumn::track_flags);
    }
    // The new flags are flushed before the queue is told to look for work.
    repository.flush();
    if (!isXml)
        refreshAnalyzerQueue();
    // The text comes from the unchanged copy; record has lost it by now.
    return isXml ? track->structured_ct : juce::String();
}

void analyseNow(MusicRepository& repository, const std::vector<juce::int64>& trackIds)
{
    // The count decides whether to ask and which wording to use: one analysed track among five
    // chosen gives the singular text.
    const auto analysed = std::count_if(trackIds.begin(), trackIds.end(),
                                        [&](juce::int64 id) { return isTrackAnalysed(repository, id); });
    if (analysed > 0)
    {
        const bool again = showNativeOkCancelBox(
            MessageBoxIcon::none, juce::translate("reanalyze_already_analyzed_tracks_title"),
            juce::translate(analysed == 1 ? "reanalyze_already_analyzed_tracks_message_single"
                                          : "reanalyze_already_analyzed_tracks_message_multiple"),
            juce::translate("Yes"), juce::translate("No"));
        if (!again)
            return;
        for (const auto id : trackIds)
        {
            const auto track = readTrackRow(repository, id, false);
            // Flags of 0 mean there is nothing to reset; the track still goes to the queue below.
            if (track == nullptr || track->track_flags == 0)
                continue;
            cacheFileOf(*track, structuredContentKind).deleteFile();
            cacheFileOf(*track, peakDataKind).deleteFile();
            tl::TrackMd record = *track;
            record.track_flags = flagsForReanalysis(record.track_flags);
            updateTrackColumn(repository, id, record, TrackColumn::track_flags);
        }
    }
    if (auto* queue = VantrelleHolder::getTrackAnalyzerQueue())
        queue->addTracks(trackIds);
}
