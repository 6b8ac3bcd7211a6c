/*
 * Decides what a track cell says and how it looks, without drawing anything. Columns before the
 * first track column show the status; the others get their text from the record and may be
 * coloured by the filter. The colour is settled in layers: first the row's state, then the filter
 * highlight, which wins.
 */
#include "libraryviews/tracks/TrackCellText.h"

#include "audioengine/graph/EngineGlobals.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/text/TimeText.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "musicdb/collation/KeyNames.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackColumnTable.h"
#include "musicdb/records/TrackFlags.h"

#include <algorithm>

namespace
{
const juce::Colour playingColour(0xffffffff);
const juce::Colour unanalysedColour(0xff808080);
const juce::Colour filterValueColour(0xffff00ff);

bool isConnected(const tl::TrackMd& record)
{
    return DiscIdDictionary::getInstance().isConnected(record.discid);
}

juce::String numberOrEmpty(juce::int64 value)
{
    // Zero stands for an unknown value and leaves the cell empty.
    return value != 0 ? juce::String(value) : juce::String();
}

// The text field of the record that the music database names for the column.
const juce::String& textField(const tl::TrackMd& record, int column)
{
    // The table starts one entry before column 0, hence the + 1. The field must be a text member:
    // std::get throws for any other type, so columns of other types need their own case in
    // columnText.
    return record.*std::get<juce::String tl::TrackMd::*>(trackColumnTable()[size_t(column + 1)].field);
}

template <typename Value>
bool contains(const std::vector<Value>& values, Value value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool inDateBucket(const std::vector<juce::int64>& dates, juce::int64 value)
{
    // Integer division puts both times into buckets. If the length were 10, 23 and 27 would share
    // bucket 2 while 30 would fall into bucket 3.
    return std::any_of(dates.begin(), dates.end(),
                       [value](juce::int64 date) { return date / dateBucketLength == value / dateBucketLength; });
}

juce::String locationText(const tl::TrackMd& record)
{
    // The volume is tested first, so the question mark appears even for a path in the bundled
    // music folder.
    if (!isConnected(record))
        return "?" + record.location;
    if (record.location.startsWithIgnoreCase(getBundledMusicFolder()))
        return {};
    return record.location;
}

juce::String keyText(const tl::TrackMd& record)
{
    // A key name that can't be normalised gives null and is shown as empty text.
    const char* key = normalizeKeyName(record.key.toStdString());
    return key ? juce::String(key) : juce::String();
}

juce::String columnText(const tl::TrackMd& record, const TrackCellState& state, int column)
{
    using namespace TrackColumn;
    switch (column)
    {
    case track_number:
        // Track 3 of 12 gives "3/12", and 3 without a total gives "3". A total without a track
        // number shows nothing.
        if (record.track_number == 0)
            return {};
        return juce::String(record.track_number) +
               (record.number_of_tracks != 0 ? "/" + juce::String(record.number_of_tracks) : juce::String());
    case year: return numberOrEmpty(record.year);
    case location: return locationText(record);
    case format: return record.location.endsWith(".vrm") ? juce::String() : record.format;
    case bit_rate: return numberOrEmpty(record.bit_rate);
    case sample_rate: return numberOrEmpty(record.sample_rate);
    case file_size:
        // The size is read as unsigned 32 bits, so a negative stored value still shows as a large
        // file: -2147483648 becomes 2048.0, and 5242880 becomes 5.0.
        return record.file_size != 0 ? juce::String::formatted("%0.1f", double(juce::uint32(record.file_size)) / 1048576.0)
                                     : juce::String();
    case play_time_secs: return formatTime(record.play_time_secs);
    case rating: return numberOrEmpty(record.rating);
    case date_added: return record.date_added > 0 ? formatDateTime(record.date_added) : juce::String();
    case last_played: return record.last_played > 0 ? formatDateTime(record.last_played) : juce::String();
    case times_played: return numberOrEmpty(record.times_played);
    case cue_point:
        // The position comes from the caller's state and not from the record, so a caller can show
        // another cue point than the stored one.
        return state.cuePosition > 0 ? formatTimeHundredths(int(state.cuePosition), int(vexolin::audioengine::getEngineSampleRate()))
                                     : juce::String();
    case bpm:
        // The failure flag wins over any tempo still stored in the record. Otherwise the tempo is
        // rounded for display, 127.6 to "128".
        if ((record.track_flags & trackflags::tempoAnalysisFailed) != 0)
            return "?";
        return record.bpm != 0.0f ? juce::String::formatted("%.0f", double(record.bpm)) : juce::String();
    case key: return keyText(record);
    default: return textField(record, column);
    }
}

// Whether the column filters by its values (and so may turn magenta) and whether the filter holds
// the record's value.
struct Highlight
{
    bool filters = false;
    bool held = false;
};

// A listed column reports filters as true even when its value is not held, which lets a hot cell
// be highlighted as well. Columns that end in the default are never highlighted.
Highlight highlightOf(const tl::TrackMd& record, const TrackFilter& filter, int column)
{
    using namespace TrackColumn;
    switch (column)
    {
    case artist: return {true, filter.artists.contains(record.artist)};
    case album: return {true, filter.albums.contains(record.album)};
    case genre: return {true, filter.genres.contains(record.genre)};
    case label: return {true, filter.labels.contains(record.label)};
    case remixer: return {true, filter.remixers.contains(record.remixer)};
    case format: return {true, filter.formats.contains(record.format)};
    // Compared in normalised form, the same text the cell shows, so different spellings of one key
    // match the same filter value.
    case key: return {true, filter.keys.contains(keyText(record))};
    case year: return {true, contains(filter.years, record.year)};
    case bit_rate: return {true, contains(filter.bitRates, record.bit_rate)};
    case rating: return {true, contains(filter.ratings, record.rating)};
    case date_added: return {true, inDateBucket(filter.dates, record.date_added)};
    // The result is an index, so 0 is a match and only a negative value means that no range holds
    // the tempo.
    case bpm: return {true, findBpmRange(filter.bpmRanges, record.bpm) >= 0};
    default: return {};
    }
}

juce::String statusText(const tl::TrackMd& record, int number)
{
    // A disconnected volume comes before the error flags, and both hide the row number.
    if (!isConnected(record))
        return "?";
    if ((record.track_flags & (trackflags::notAnalysable | trackflags::fileMissing)) != 0)
        return "!";
    return number > 0 ? juce::String(number) : juce::String();
}

juce::Colour rowColour(const tl::TrackMd& record, bool playing, juce::Colour defaultColour)
{
    // The playing colour comes first, so a playing track is white even when it has not been
    // analysed.
    if (playing)
        return playingColour;
    // A track marked notAnalysable stays grey even if its analysed flag is set.
    if ((record.track_flags & trackflags::analysed) == 0 || (record.track_flags & trackflags::notAnalysable) != 0)
        return unanalysedColour;
    return defaultColour;
}
} // namespace

TrackCellText describeTrackCell(const tl::TrackMd& record, const TrackCellState& state, int columnId,
                                juce::Colour defaultColour)
{
    TrackCellText cell{{}, rowColour(record, state.playing, defaultColour), juce::Justification::centredLeft};
    if (columnId < firstTrackColumnId)
    {
        cell.text = statusText(record, state.number);
        // The two marks are centred, while row numbers line up on the right.
        cell.justification = cell.text == "?" || cell.text == "!" ? juce::Justification::centred
                                                                  : juce::Justification::right;
        return cell;
    }
    const int column = trackColumnKind(columnId);
    cell.justification = trackColumnJustification(columnId);
    cell.text = columnText(record, state, column);
    // Stands in for a null filter, so that a hot cell can still be highlighted when there is no
    // filter.
    static const TrackFilter noFilter;
    const auto highlight = highlightOf(record, state.filter ? *state.filter : noFilter, column);
    // Replaces the row's colour, so a held value shows in magenta in playing and unanalysed rows
    // too.
    if (highlight.filters && (highlight.held || state.hot))
        cell.colour = filterValueColour;
    return cell;
}
