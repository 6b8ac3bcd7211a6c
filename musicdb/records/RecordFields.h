#pragma once

#include "musicdb/records/CaseMd.h"
#include "musicdb/records/MixMd.h"
#include "musicdb/records/TrackMd.h"

#include <array>
#include <variant>

// The record member behind each column number of a table, so that reading, writing and copying
// rows is written once per value type. std::monostate marks a column the record does not hold
// (the key, a blob, a derived index text).
template <typename Record>
using RecordField = std::variant<std::monostate, juce::String Record::*, int Record::*,
                                 juce::int64 Record::*, bool Record::*, float Record::*>;

const std::array<RecordField<tl::MixMd>, 17>& mixFields();
const std::array<RecordField<tl::CaseMd>, 16>& caseFields();
