#pragma once

#include <atomic>

// The iTunes import's choices, kept in the settings file under "iTunesImport" as an element "iTunes"
// with one boolean attribute each. Written by the import thread while it decides and by the
// preferences on the message thread, hence atomic.
struct ITunesImportSettings
{
    std::atomic<bool> importTracks{true};
    std::atomic<bool> importPlaylists{true};
    std::atomic<bool> lookForITunes{true};
    std::atomic<bool> askForImport{true}; // kept and saved; the import does not consult it
    std::atomic<bool> askForReimport{true};
    std::atomic<bool> syncInternalTracks{true}; // the hidden dialog box's state; not saved

    // Reads the element; a missing or unreadable one, or a missing attribute, leaves the default.
    void load();
    void save() const;
};
