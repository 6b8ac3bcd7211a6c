#pragma once

#include "musicdb/import/DiscIdInterface.h"
#include "musicdb/import/IImport.h"

#include <functional>
#include <memory>

class DiscIdDictionary;
class ScopedProgressHandler;

// The library view's side of one import run on the import thread: it reports the files looked at
// to the run's progress tab, at most once per 250 ms except the last file, and throws
// tl::ImportCancelException at the next file once shouldStop holds.
class TrackImporter : public tl::IImport, public tl::DiscIdInterface
{
public:
    using Clock = std::function<juce::uint32()>; // milliseconds, as juce::Time::getMillisecondCounter

    // progress may be null (no progress panel); total is the number of files the run looks at
    // (countTrackImportFiles).
    TrackImporter(ScopedProgressHandler* progress, std::function<bool()> shouldStop, DiscIdDictionary& volumes,
                  int total, Clock clock = juce::Time::getMillisecondCounter);
    ~TrackImporter() override;

    const tl::TagNameMap& getTagNameMap() override { return *tagNameMap; }
    void fileBegun(const juce::String& fileName, int filesAdded, int fileNumber) override;
    void fileScanned(const juce::String& fileName, int filesAdded, int fileNumber) override;
    // The disc id of the path's volume; the location is the path itself.
    void getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location) override;

    // Stores the counts and updates the tab with scanned / total and the text
    // "<import_scanned_files_message> (scanned/total)", unless the last update is at most 250 ms
    // old and scanned is not total. Checks for a stop first.
    void reportProgress(int scanned, int total);
    void checkCancel() const;

private:
    ScopedProgressHandler* progress;
    std::function<bool()> shouldStop;
    DiscIdDictionary& volumes;
    Clock clock;
    std::unique_ptr<tl::TagNameMap> tagNameMap;
    juce::uint32 lastReport = 0;
    int scanned = 0;
    int total = 0;
};
