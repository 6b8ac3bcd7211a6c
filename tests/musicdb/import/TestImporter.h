#pragma once

#include "musicdb/import/TrackImport.h"

#include <functional>
#include <string>
#include <vector>

// The caller's side of an import, as the library views and the iTunes import play it: records
// which files it was told about, and lets a test give disc ids or make any hook throw.
class TestImporter : public tl::IImport, public tl::DiscIdInterface
{
public:
    const tl::TagNameMap& getTagNameMap() override { return *names; }
    void fileBegun(const juce::String& fileName, int, int fileNumber) override
    {
        begun.push_back(fileName.toStdString());
        if (onFileBegun)
            onFileBegun(fileNumber);
    }
    void fileScanned(const juce::String& fileName, int, int) override { scanned.push_back(fileName.toStdString()); }
    void beforeInsert(tl::TrackMd& record, int index) override
    {
        if (onBeforeInsert)
            onBeforeInsert(record, index);
    }
    // The disc id is discId for every path, the location storedFolder + the file name when set.
    void getDiscIdAndLocation(juce::String& discIdOut, const juce::String& path, juce::String& location) override
    {
        if (onDiscId)
            onDiscId(path);
        discIdOut = discId;
        location = storedFolder.isEmpty() ? path : storedFolder + path.fromLastOccurrenceOf("/", true, false);
    }

    TrackImportResult import(MusicRepository& repository, const juce::StringArray& paths, bool recurse = true)
    {
        return importTrackFiles(repository, *this, *this, paths, recurse);
    }

    std::unique_ptr<tl::TagNameMap> names = tl::TagInserter::createTagNameMap();
    std::vector<std::string> begun, scanned;
    juce::String discId, storedFolder;
    std::function<void(int fileNumber)> onFileBegun;
    std::function<void(tl::TrackMd&, int index)> onBeforeInsert;
    std::function<void(const juce::String& path)> onDiscId;
};
