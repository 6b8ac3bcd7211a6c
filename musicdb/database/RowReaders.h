#pragma once

#include "musicdb/records/CaseMd.h"
#include "musicdb/records/MixMd.h"
#include "musicdb/records/TrackMd.h"

#include <cstdint>

// Row callbacks of MusicDatabase::exec with the contexts they fill; each returns 0.

namespace tl
{
// Receives the tracks of a query one by one, read without their structured content.
class ITrackRetrieval
{
public:
    virtual ~ITrackRetrieval() = default;
    virtual void onTrack(juce::int64 trackId, const TrackMd& record) = 0;
};
} // namespace tl

struct TrackRowContext
{
    bool found = false;
    tl::TrackMd& record;
    bool withContent = false;
};

struct MixRowContext
{
    bool found = false;
    tl::MixMd& record;
};

struct TrackMappingContext
{
    juce::int64 intId = -1;
    std::uint32_t tagHash = 0;
    std::uint32_t locationHash = 0;
};

int readSingleNumber(void* number, int columnCount, char** texts, char** names);     // juce::int64
int readTrackRow(void* context, int columnCount, char** texts, char** names);        // TrackRowContext
int readTrackToRetrieval(void* retrieval, int columnCount, char** texts, char** names); // tl::ITrackRetrieval
int readStructuredContent(void* record, int columnCount, char** texts, char** names); // tl::TrackMd
int readMixRow(void* context, int columnCount, char** texts, char** names);          // MixRowContext
int readCaseRow(void* record, int columnCount, char** texts, char** names);          // tl::CaseMd
int readTrackMapping(void* context, int columnCount, char** texts, char** names);    // TrackMappingContext

// The track select list without structured_ct: the index columns move up one place and NULL
// follows them at column 34, so that discid and every later column keep their numbers.
const juce::String& trackColumnsWithoutContent();
