/*
 * Builds iTunes library files for tests from a description made of JUCE vars and reads them back
 * for comparison. The small builders return dictionaries that are combined into one library
 * object; this is saved as JSON, and a python3 script turns it into the XML file. The same script,
 * called with another command, reports what it reads in such a file, giving tests a judgement
 * independent of the C++ reader.
 */
#include "tests/exchange/itunes/ITunesLibraryFiles.h"

#include "tests/support/ToolRunner.h"

namespace
{
std::string libraryScript()
{
    return juce::File(VANTRELLE_TEST_SOURCE_DIR).getChildFile("exchange/itunes/itunes_library.py").getFullPathName().toStdString();
}
} // namespace

juce::File writeITunesLibrary(const juce::var& description, const juce::File& file)
{
    // The description lies next to the library under the same base name and is deleted afterwards,
    // so a .json file of that name there would be lost.
    const juce::File spec = file.getSiblingFile(file.getFileNameWithoutExtension() + ".json");
    file.getParentDirectory().createDirectory();
    spec.replaceWithText(juce::JSON::toString(description));
    runTool("python3", {libraryScript(), "write", spec.getFullPathName().toStdString(), file.getFullPathName().toStdString()});
    spec.deleteFile();
    return file;
}

std::vector<juce::var> pythonReadTracks(const juce::File& library)
{
    // The script prints one JSON object to a line; blank lines are skipped, as they would
    // otherwise become empty entries.
    const std::string lines = runTool("python3", {libraryScript(), "expect", library.getFullPathName().toStdString()});
    std::vector<juce::var> tracks;
    for (const auto& line : juce::StringArray::fromLines(juce::String::fromUTF8(lines.c_str())))
        if (line.isNotEmpty())
            tracks.push_back(juce::JSON::parse(line));
    return tracks;
}

juce::String iTunesLocation(const juce::File& file)
{
    // Only blanks are escaped, so callers keep to paths without other characters that a URL must
    // escape.
    return "file://localhost" + file.getFullPathName().replace(" ", "%20");
}

juce::var iTunesTrack(int trackId, const juce::String& persistentId, const juce::String& name,
                      const juce::String& location)
{
    // The var returned at the end takes shared ownership of the object, so nothing has to be
    // deleted.
    auto* track = new juce::DynamicObject();
    track->setProperty("Track ID", trackId);
    if (persistentId.isNotEmpty())
        track->setProperty("Persistent ID", persistentId);
    track->setProperty("Name", name);
    track->setProperty("Location", location);
    return juce::var(track);
}

juce::var iTunesPlaylist(const juce::String& name, const std::vector<int>& trackIds, bool master)
{
    auto* playlist = new juce::DynamicObject();
    playlist->setProperty("Name", name);
    if (master)
        playlist->setProperty("Master", true);
    // The id is derived from the name, so a playlist keeps it when the library is written again.
    playlist->setProperty("Playlist Persistent ID", juce::String::toHexString(name.hashCode64()).toUpperCase());
    juce::Array<juce::var> items;
    for (const int id : trackIds)
    {
        auto* item = new juce::DynamicObject();
        item->setProperty("Track ID", id);
        items.add(juce::var(item));
    }
    playlist->setProperty("Playlist Items", items);
    return juce::var(playlist);
}

juce::var iTunesLibrary(const juce::Array<juce::var>& tracks, const juce::Array<juce::var>& playlists)
{
    auto* library = new juce::DynamicObject();
    library->setProperty("tracks", tracks);
    library->setProperty("playlists", playlists);
    return juce::var(library);
}
