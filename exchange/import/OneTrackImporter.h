#pragma once

#include "musicdb/import/DiscIdInterface.h"
#include "musicdb/import/IImport.h"

#include <memory>

// Imports one audio file into the computer library at once, on the calling thread, without
// progress. The file is skipped when no plug-in claims it or the library holds a track at its
// location already; either way the caller then finds the track with MusicRepository::findTrackId,
// given DiscIdDictionary::getDiscId of the path and the path itself (-1 when nothing was imported):
//     OneTrackImporter importer(path);
class OneTrackImporter : public tl::IImport, public tl::DiscIdInterface
{
public:
    explicit OneTrackImporter(const juce::String& path);

    const tl::TagNameMap& getTagNameMap() override { return *tagNameMap; }
    void fileBegun(const juce::String&, int, int) override {}
    void fileScanned(const juce::String&, int, int) override {}
    // The path's disc id, and the path unchanged as the location.
    void getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location) override;

private:
    std::unique_ptr<tl::TagNameMap> tagNameMap;
};
