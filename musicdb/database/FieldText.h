#pragma once

#include "musicdb/database/SchemaTables.h"
#include "musicdb/database/SqlText.h"
#include "musicdb/records/RecordFields.h"

// A record field as SQL value text: strings quoted, 32-bit numbers unsigned, 64-bit numbers
// signed, flags 0 or 1, tempos as quoted decimal text.
template <typename Record>
juce::String fieldSqlValue(const Record& record, const RecordField<Record>& field)
{
    return std::visit(
        [&](auto member) -> juce::String {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, std::monostate>)
                return "NULL";
            else if constexpr (std::is_same_v<Member, juce::String Record::*>)
                return quoteSql(record.*member);
            else if constexpr (std::is_same_v<Member, int Record::*>)
                return sqlUnsigned(record.*member);
            else if constexpr (std::is_same_v<Member, juce::int64 Record::*>)
                return sqlSigned(record.*member);
            else if constexpr (std::is_same_v<Member, bool Record::*>)
                return record.*member ? "1" : "0";
            else
                return "'" + sqlDecimal(record.*member) + "'";
        },
        field);
}

// Sets a record field from the UTF-8 text of a result column (null for NULL).
template <typename Record>
void readFieldText(Record& record, const RecordField<Record>& field, const char* text)
{
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, juce::String Record::*>)
                record.*member = textFromColumn(text);
            else if constexpr (std::is_same_v<Member, int Record::*>)
                record.*member = int32FromColumn(text);
            else if constexpr (std::is_same_v<Member, juce::int64 Record::*>)
                record.*member = int64FromColumn(text);
            else if constexpr (std::is_same_v<Member, bool Record::*>)
                record.*member = int64FromColumn(text) != 0;
            else if constexpr (std::is_same_v<Member, float Record::*>)
                record.*member = floatFromColumn(text);
        },
        field);
}

// The values of a record's columns from column 1 on, separated by ", ": the body of an INSERT.
template <typename Record, size_t count>
juce::String recordValues(const Record& record, const std::array<RecordField<Record>, count>& fields)
{
    juce::StringArray values;
    for (size_t column = 1; column < count; ++column)
        values.add(fieldSqlValue(record, fields[column]));
    return values.joinIntoString(", ");
}

// "name = value" for every column the record holds, separated by ", ": the body of an UPDATE.
template <typename Record, size_t count>
juce::String recordAssignments(const Record& record, const std::array<RecordField<Record>, count>& fields,
                               const std::array<ColumnSpec, count>& columns)
{
    juce::StringArray assignments;
    for (size_t column = 1; column < count; ++column)
        if (!std::holds_alternative<std::monostate>(fields[column]))
            assignments.add(juce::String(columns[column].name) + " = " + fieldSqlValue(record, fields[column]));
    return assignments.joinIntoString(", ");
}
