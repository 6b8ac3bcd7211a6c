#pragma once

#include "libraryviews/metadata/MetaDataDialog.h"
#include "musicdb/records/TrackMd.h"

// The metadata dialog of tracks (IDD_TRACK_METADATA_DIALOG). OK writes only the edited columns of each
// track and marks it edited by the user (track_flags 0x10), so a later import keeps the user's tags.
// With several tracks the title and the track and disc numbers are not offered.
class EditTrackMetaDataDialog : public MetaDataDialog<tl::TrackMd>
{
public:
    EditTrackMetaDataDialog(const juce::String& title, const std::vector<juce::int64>& selectedIds,
                            const std::vector<juce::int64>& listIds, int currentIndex);

private:
    tl::TrackMd readRecord(const MusicRepository::AnyLock& lock, juce::int64 id) override;
    void prepareDialog() override;
    void showFacts(const tl::TrackMd& record) override;
    void showNoFacts() override;
    void disableUnsharedControls() override;
    std::uint64_t sharedFieldMask() const override;
    void writeToSelection(std::uint64_t mask) override;
    void writePending(const std::map<juce::int64, std::pair<std::uint64_t, tl::TrackMd>>& edits) override;
    void fieldEdited(int id) override;

    // Under the caller's write lock: the record's masked columns, flagged as the user's.
    void writeTrack(const MusicRepository::WriteLock& lock, juce::int64 id, tl::TrackMd record, std::uint64_t mask);
};
