#pragma once

#include "exchange/itunes/ITunesImportManager.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/exchange/itunes/ITunesLibraryFiles.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"

#include <functional>

// The computer library on a real file, the user's music folder in the test's HOME with audio files
// made by sox, and the library file "iTunes Music Library.xml" in it; dialogs answered by script.
class ITunesImportFixture : public CurrentRepositoryFixture
{
protected:
    ITunesImportFixture()
        : music(juce::File::getSpecialLocation(juce::File::userMusicDirectory)),
          libraryFile(music.getChildFile("iTunes/iTunes Music Library.xml"))
    {
        music.getChildFile("files").createDirectory();
        settings::getUserSettings().removeValue(settings::keys::iTunesImport);
        juce::MessageManager::getInstance();
    }

    // A short tone file below the music folder (one made by sox, copied for the others).
    juce::File audioFile(const juce::String& name)
    {
        const juce::File tone = music.getChildFile("tone.wav");
        if (!tone.existsAsFile())
            runTool("sox", {"-n", "-r", "44100", "-c", "1", tone.getFullPathName().toStdString(), "synth", "0.2", "sine", "440"});
        const juce::File file = music.getChildFile("files").getChildFile(name);
        file.getParentDirectory().createDirectory();
        tone.copyFileTo(file);
        return file;
    }

    juce::var track(int id, const juce::String& name, const juce::File& file)
    {
        return iTunesTrack(id, "F00D" + juce::String(id).paddedLeft('0', 12), name, iTunesLocation(file));
    }
    static juce::int64 persistentId(int id) { return ("F00D" + juce::String(id).paddedLeft('0', 12)).getHexValue64(); }

    void writeLibrary(const juce::Array<juce::var>& tracks, const juce::Array<juce::var>& playlists)
    {
        writeITunesLibrary(iTunesLibrary(tracks, playlists), libraryFile);
    }

    // One whole run of the import on this thread (the message thread), as the thread would run it.
    void runImport(std::function<void(iTunesImportManager&)> prepare = {})
    {
        iTunesImportManager manager;
        if (prepare)
            prepare(manager);
        manager.decideAndImport();
    }

    std::string dump() const { return runSqliteTool(path.toStdString(), {".dump"}); }

    juce::File music, libraryFile;
    RecordingMessageBoxes boxes;
};
