/*
 * Runs a whole import inside the constructor, with the object itself as the import's listener and
 * disc id source.
 */
#include "exchange/import/OneTrackImporter.h"

#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/import/TrackImport.h"

OneTrackImporter::OneTrackImporter(const juce::String& path) : tagNameMap(tl::TagInserter::createTagNameMap())
{
    // tagNameMap must be set by now, since getTagNameMap dereferences it.
    importTrackFiles(*RepositoryHolder::getComputerRepository(), *this, *this, juce::StringArray(path), false);
}

void OneTrackImporter::getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location)
{
    discId = DiscIdDictionary::getInstance().getDiscId(path);
    location = path;
}
