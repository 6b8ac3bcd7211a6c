#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class MusicRepository;

// The structured content (analysis result) of an analysed track: its ".str" cache file. Content
// that older versions kept in the row moves into that file on first use and leaves the row; row
// content that is not XML makes the track unanalysed (the user-edited bit stays) and the analyser
// queue looks for it again. Changes go to the given repository, which is flushed. Empty when the
// track is missing, unanalysed or has no content.
juce::String getStructuredContentFile(MusicRepository& repository, juce::int64 trackId);

// The analyse-now command: when some of the tracks are analysed already, asks whether to analyse
// them again (OK/Cancel) and, on OK, deletes the cache files of every track with flags and keeps only
// its user-edited bit; then hands all the tracks to the analyser queue. A refusal queues nothing.
void analyseNow(MusicRepository& repository, const std::vector<juce::int64>& trackIds);
