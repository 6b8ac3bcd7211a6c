/*
 * Turns the text columns of SQLite result rows into records, numbers and mappings. The statement
 * methods pass one of these callbacks to exec together with the context it expects, and the void
 * pointer is cast back without a check, so callback and context type must match. Track rows follow
 * the track column table, mix and case rows their field arrays, and in each the position of a
 * column decides which member it fills.
 */
#include "musicdb/database/RowReaders.h"

#include "musicdb/database/FieldText.h"
#include "musicdb/records/TrackColumnTable.h"

namespace
{

// Fills the record from columns 1 up to the record's last column; column 0 is the key.
template <typename Record, size_t fieldCount>
void readRecord(Record& record, const std::array<RecordField<Record>, fieldCount>& fields, int columnCount,
                char** texts)
{
    // The smaller of both counts is the bound, so neither the row nor the field array is read past
    // its end.
    for (int column = 1; column < std::min(columnCount, static_cast<int>(fieldCount)); ++column)
        readFieldText(record, fields[column], texts[column]);
}

// Tells which columns go into the record. The key reaches the caller separately, and index columns
// are derived from other fields, so both are skipped.
bool isReadBack(TrackColumnForm form, bool withContent)
{
    switch (form)
    {
        case TrackColumnForm::plain:
        case TrackColumnForm::unsignedOnUpdate:
        case TrackColumnForm::low32OnInsert: return true;
        case TrackColumnForm::content: return withContent;
        case TrackColumnForm::key:
        case TrackColumnForm::indexText:
        case TrackColumnForm::indexTempo: break;
    }
    return false;
}

void readTrack(tl::TrackMd& record, bool withContent, int columnCount, char** texts)
{
    const auto& columns = trackColumnTable();
    // Positions are those of the full table, which is why a select list without content has to
    // keep the later columns in place.
    for (size_t column = 0; column < std::min(size_t(columnCount), columns.size()); ++column)
        if (isReadBack(columns[column].form, withContent))
            readFieldText(record, columns[column].field, texts[column]);
}
} // namespace

const juce::String& trackColumnsWithoutContent()
{
    static const juce::String list = [] {
        juce::StringArray names;
        for (const auto& column : trackColumnTable())
        {
            if (column.form == TrackColumnForm::content)
                continue;
            names.add(column.name);
            // Leaving out the content shifts the index columns by one; this filler after the last
            // of them takes up the gap. The shifted places are never read, as isReadBack refuses
            // content and index forms there.
            if (column.form == TrackColumnForm::indexTempo)
                names.add("NULL");
        }
        return names.joinIntoString(", ");
    }();
    return list;
}

int readSingleNumber(void* number, int, char** texts, char**)
{
    *static_cast<juce::int64*>(number) = int64FromColumn(texts[0]);
    return 0;
}

int readTrackRow(void* context, int columnCount, char** texts, char**)
{
    auto& row = *static_cast<TrackRowContext*>(context);
    row.found = true;
    // withContent must agree with the select list: set for a list without structured_ct, it would
    // read another column's text as content.
    readTrack(row.record, row.withContent, columnCount, texts);
    return 0;
}

int readTrackToRetrieval(void* retrieval, int columnCount, char** texts, char**)
{
    // A new record for each row keeps values of the previous track from showing through. It lives
    // only until onTrack returns, so a receiver has to copy what it wants to keep.
    tl::TrackMd record;
    readTrack(record, false, columnCount, texts);
    static_cast<tl::ITrackRetrieval*>(retrieval)->onTrack(int64FromColumn(texts[0]), record);
    return 0;
}

int readStructuredContent(void* record, int, char** texts, char**)
{
    static_cast<tl::TrackMd*>(record)->structured_ct = textFromColumn(texts[0]);
    return 0;
}

int readMixRow(void* context, int columnCount, char** texts, char**)
{
    auto& row = *static_cast<MixRowContext*>(context);
    row.found = true;
    readRecord(row.record, mixFields(), columnCount, texts);
    return 0;
}

int readCaseRow(void* record, int columnCount, char** texts, char**)
{
    readRecord(*static_cast<tl::CaseMd*>(record), caseFields(), columnCount, texts);
    return 0;
}

int readTrackMapping(void* context, int, char** texts, char**)
{
    auto& mapping = *static_cast<TrackMappingContext*>(context);
    mapping.intId = int64FromColumn(texts[0]);
    // Parsed as 64 bits first, since a hash above 2147483647 does not fit a signed 32-bit number.
    mapping.tagHash = static_cast<std::uint32_t>(int64FromColumn(texts[1]));
    mapping.locationHash = static_cast<std::uint32_t>(int64FromColumn(texts[2]));
    return 0;
}
