/*
 * Shows, edits and writes back the metadata of tracks, on top of the base class's handling of
 * single and multiple selections. A static table ties each edit control to a record field and a
 * column bit, and those bits decide what is compared, read back and written. The base class
 * fetches records through readRecord, fills the bound controls itself and calls back for the
 * labels and the read-only facts. Both write paths, the kept edits of single mode and the shared
 * edits of multiple mode, end in writeTrack, which adds the user-edited flag.
 */
#include "libraryviews/metadata/EditTrackMetaDataDialog.h"

#include "foundation/files/ResourceFiles.h"
#include "libraryviews/metadata/MetaDataTexts.h"
#include "musicdb/records/TrackColumns.h"
#include "musicdb/records/TrackFlags.h"

namespace
{
using Binding = MetaDataFieldBinding<tl::TrackMd>;
using tl::TrackMd;
namespace C = TrackColumn;

// The table is built on the first call and then lives until the program ends. The base class keeps
// only a reference to it, so a temporary would not do. The third value limits typed characters: a
// rating keeps 1, so 9 is its highest value, and a year 4.
const MetaDataFieldBindings<TrackMd>& trackBindings()
{
    static const MetaDataFieldBindings<TrackMd> bindings({
        {1029, C::title, 128, &TrackMd::title},
        {1002, C::artist, 128, &TrackMd::artist},
        {1003, C::album, 128, &TrackMd::album},
        {1047, C::genre, 128, &TrackMd::genre},
        {1005, C::year, 4, &TrackMd::year},
        {1006, C::track_number, 2, &TrackMd::track_number},
        {1013, C::number_of_tracks, 2, &TrackMd::number_of_tracks},
        {1073, C::disc_number, 2, &TrackMd::disc_number},
        {1016, C::number_of_discs, 2, &TrackMd::number_of_discs},
        {1007, C::rating, 1, &TrackMd::rating},
        {1008, C::key, 8, &TrackMd::key},
        {1009, C::label, 128, &TrackMd::label},
        {1011, C::comments, 256, &TrackMd::comments},
        {1012, C::producer, 128, &TrackMd::producer},
        {1015, C::bpm, 10, &TrackMd::bpm},
        {1014, C::remixer, 128, &TrackMd::remixer},
    });
    return bindings;
}

// The read-only facts, by value control.
enum Fact
{
    playTime = 1054,
    timesPlayed = 1055,
    fileSize = 1056,
    dateModified = 1057,
    format = 1058,
    bitRate = 1059,
    sampleRate = 1061,
    dateAdded = 1065,
    location = 1066
};

// Only the keys are held here. They are translated when prepareDialog runs, so the labels follow
// the language in force when the dialog opens.
const std::vector<MetaDataLabel> labels = {
    {1031, "track_title"}, {1032, "track_artist"}, {1030, "track_album"}, {1038, "track_label"},
    {1033, "track_genre"}, {1034, "track_year"}, {1036, "track_rating"}, {1042, "track_bpm"},
    {1037, "track_key"}, {1035, "track_track_number"}, {1062, "track_of"}, {1048, "track_disc_number"},
    {1063, "track_of"}, {1041, "track_producer"}, {1045, "track_remixer"}, {1040, "track_comments"},
    {1051, "track_play_time_secs", true}, {1070, "track_format", true}, {1052, "track_file_size", true},
    {1071, "track_bit_rate", true}, {1064, "track_date_added", true}, {1072, "track_sample_rate", true},
    {1053, "track_date_modified", true}, {1043, "track_times_played", true}, {1060, "track_location", true},
    {1044, "metadata_previous"}, {1046, "metadata_next"}, {1, "ok"}, {2, "cancel"},
};

constexpr int trackNumberEdits[] = {1006, 1013, 1073, 1016};

// Each bound field is either in this mask or among the controls that disableUnsharedControls turns
// off. A new binding left out of both would stay editable with several tracks, but storeCurrent
// would mask its edit away.
constexpr std::uint64_t sharedFields =
    trackColumnBit(C::genre) | trackColumnBit(C::artist) | trackColumnBit(C::album) | trackColumnBit(C::year)
    | trackColumnBit(C::remixer) | trackColumnBit(C::comments) | trackColumnBit(C::bpm) | trackColumnBit(C::rating)
    | trackColumnBit(C::producer) | trackColumnBit(C::label) | trackColumnBit(C::key);

juce::String locationText(const juce::String& path)
{
    // The program's own sample music lies in its installation: its path says nothing to the user.
    return path.startsWithIgnoreCase(getBundledMusicFolder()) ? juce::String("-") : path;
}
} // namespace

EditTrackMetaDataDialog::EditTrackMetaDataDialog(const juce::String& title, const std::vector<juce::int64>& selectedIds,
                                                 const std::vector<juce::int64>& listIds, int currentIndex)
    : MetaDataDialog("IDD_TRACK_METADATA_DIALOG", title, selectedIds, listIds, currentIndex, trackBindings())
{
}

tl::TrackMd EditTrackMetaDataDialog::readRecord(const MusicRepository::AnyLock& lock, juce::int64 id)
{
    // The track is copied, so the result stays usable after the caller's lock ends. An id without
    // a track gives a default record instead of a null dereference.
    const auto record = library().getTrack(lock, id, false);
    return record != nullptr ? *record : tl::TrackMd();
}

void EditTrackMetaDataDialog::prepareDialog()
{
    setMetaDataLabels(*this, labels);
}

void EditTrackMetaDataDialog::showFacts(const TrackMd& record)
{
    setItemText(playTime, playTimeText(record.play_time_secs));
    setItemText(timesPlayed, juce::String(record.times_played));
    // The unsigned cast keeps a size with the top bit of its 32 bits set from showing as negative.
    // 5242880 bytes show as "5.0 MB".
    setItemText(fileSize, juce::String(double(juce::uint32(record.file_size)) / 1048576.0, 1) + " MB");
    setItemText(dateAdded, dateText(record.date_added));
    // Zero stands for never modified; formatted as a date it would appear as a day around the
    // start of 1970.
    setItemText(dateModified, record.date_modified != 0 ? dateText(record.date_modified) : juce::String("-"));
    setItemText(format, record.format);
    setItemText(bitRate, juce::String(juce::uint32(record.bit_rate)) + " kbps");
    // Hertz to kilohertz with three decimals: 44100 shows as "44.100 kHz".
    setItemText(sampleRate, juce::String(record.sample_rate * 0.001, 3) + " kHz");
    setItemText(location, locationText(record.location));
    setItemText(0, record.title);
}

void EditTrackMetaDataDialog::showNoFacts()
{
    for (const int fact : {playTime, timesPlayed, fileSize, dateAdded, dateModified, format, bitRate, sampleRate,
                           location})
        setItemText(fact, "-");
}

void EditTrackMetaDataDialog::disableUnsharedControls()
{
    setItemText(titleEdit, {});
    setItemEnabled(titleEdit, false);
    for (const int id : trackNumberEdits)
        setItemEnabled(id, false);
}

std::uint64_t EditTrackMetaDataDialog::sharedFieldMask() const
{
    return sharedFields;
}

void EditTrackMetaDataDialog::fieldEdited(int id)
{
    // The window title follows the title while it is typed.
    if (id == titleEdit)
        setItemText(0, getItemText(titleEdit, {}));
}

void EditTrackMetaDataDialog::writeToSelection(std::uint64_t mask)
{
    for (const auto id : getSelectedIds())
    {
        // The inner block ends the read lock before the write lock is requested, so this thread
        // never holds both. Locking per track also leaves the library free between tracks.
        TrackMd record;
        {
            const MusicRepository::ReadLock lock(library());
            record = readRecord(lock, id);
        }
        readControls(record, mask);
        const MusicRepository::WriteLock lock(library());
        writeTrack(lock, id, std::move(record), mask);
    }
}

void EditTrackMetaDataDialog::writePending(const std::map<juce::int64, std::pair<std::uint64_t, TrackMd>>& edits)
{
    // One write lock spans all kept edits. In each pair the first value is the mask of changed
    // columns and the second the full record.
    const MusicRepository::WriteLock lock(library());
    for (const auto& [id, edit] : edits)
        writeTrack(lock, id, edit.second, edit.first);
}

void EditTrackMetaDataDialog::writeTrack(const MusicRepository::WriteLock& lock, juce::int64 id, TrackMd record,
                                         std::uint64_t mask)
{
    // The OR keeps the track's other flags: 0x01 becomes 0x11. The flag column must join the mask
    // too, as an edit of the year alone would otherwise not include it among the columns to write.
    record.track_flags |= trackflags::userEdited;
    library().updateTrack(lock, id, record, mask | trackColumnBit(C::track_flags), true);
}
