/*
 * Finds an iTunes library file below the user's music folder and imports it on a low-priority
 * background thread. A first pass with PreParser counts the tracks and tells whether the library
 * is known and has something new; from that and the settings, decide either stops, asks the user
 * or goes straight to the second pass, which iTunesImporter receives. Settings are loaded on
 * construction and saved on destruction, so answers given during a run last beyond it. Listeners
 * get a change message after an import and after a cancelled one.
 */
#include "exchange/itunes/ITunesImportManager.h"

#include "exchange/itunes/ITunesImporter.h"
#include "exchange/itunes/ITunesLibraryReader.h"
#include "exchange/itunes/ImportITunesDialog.h"
#include "exchange/itunes/ImportProgress.h"
#include "exchange/itunes/PreParser.h"
#include "foundation/holders/VantrelleHolder.h"
#include "foundation/logging/Logger.h"
#include "musicdb/database/DbExceptions.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
constexpr int stopTimeoutMs = 10000;
constexpr const char* libraryFileName = "iTunes Music Library.xml";

bool ticked(int flags, int flag)
{
    return (flags & flag) != 0;
}
} // namespace

iTunesImportManager::iTunesImportManager()
    : juce::Thread("Import"), musicFolder(juce::File::getSpecialLocation(juce::File::userMusicDirectory))
{
    settings.load();
    VantrelleHolder::getInstance()->setITunesImportManager(this);
}

iTunesImportManager::~iTunesImportManager()
{
    // The thread goes first because it uses the settings and the holder. Saving comes last, so
    // that it includes what the run changed.
    stopThread(stopTimeoutMs);
    // Asks for the holder without creating it, so that shutting down does not bring a new one to
    // life.
    if (auto* holder = VantrelleHolder::getInstanceWithoutCreating())
        holder->setITunesImportManager(nullptr);
    settings.save();
}

void iTunesImportManager::startIfEnabled()
{
    if (settings.lookForITunes)
        startThread(juce::Thread::Priority::low);
}

void iTunesImportManager::run()
{
    decideAndImport();
}

// Searches all subfolders and takes the first match, ignoring case; a default File means that none
// was found.
juce::File iTunesImportManager::findLibraryFile() const
{
    // A link back up the tree must not send the walk round for ever.
    for (const auto& entry : juce::RangedDirectoryIterator(musicFolder, true, "*", juce::File::findFiles,
                                                           juce::File::FollowSymlinks::noCycles))
        if (entry.getFile().getFileName().equalsIgnoreCase(libraryFileName))
            return entry.getFile();
    return {};
}

void iTunesImportManager::decideAndImport()
{
    const juce::File library = findLibraryFile();
    MusicRepository* repository = MusicRepository::getCurrent();
    if (library == juce::File() || repository == nullptr)
        return;
    try
    {
        decide(*repository, library);
    }
    catch (const tl::ImportCancelException&)
    {
        // The exception skipped the message at the end of importWith, so listeners are told here
        // instead.
        sendChangeMessage();
    }
    catch (const tl::DbErrorException& error)
    {
        logError("iTunesImport: DB error " + juce::String(error.getResultCode()));
    }
    catch (...)
    {
        // A stop request or an unreadable library ends the run quietly.
    }
}

void iTunesImportManager::decide(MusicRepository& repository, const juce::File& library)
{
    PreParser prePass(repository, *this);
    importITunesLibrary(library, prePass);
    if (prePass.getTrackCount() == 0)
        return;
    if (!prePass.isKnownLibrary())
    {
        // Set before asking, because ask hands the import settings to the dialog as its starting
        // choices. An unknown library thus starts with everything on, whatever was chosen before.
        settings.importTracks = settings.importPlaylists = settings.askForReimport = settings.syncInternalTracks = true;
        const int answer = ask(false);
        if (!ticked(answer, ImportITunesDialog::closedWithOk))
        {
            // Turning this off keeps startIfEnabled from starting the thread again.
            if (ticked(answer, ImportITunesDialog::rememberTicked))
                settings.lookForITunes = false;
            return;
        }
        settings.importTracks = ticked(answer, ImportITunesDialog::tracksTicked);
        settings.importPlaylists = ticked(answer, ImportITunesDialog::playlistsTicked);
        settings.syncInternalTracks = ticked(answer, ImportITunesDialog::syncTicked);
        importWith(repository, library, settings.importTracks, settings.importPlaylists, prePass.getTrackCount());
        return;
    }
    if (!prePass.hasSomethingNew())
        return;
    // An earlier remembered answer applies: the stored choices are used without a dialog.
    if (!settings.askForReimport)
    {
        importWith(repository, library, settings.importTracks, settings.importPlaylists, prePass.getTrackCount());
        return;
    }
    const int answer = ask(true);
    const bool remember = ticked(answer, ImportITunesDialog::rememberTicked);
    if (!ticked(answer, ImportITunesDialog::closedWithOk))
    {
        if (remember)
            settings.lookForITunes = false;
        return;
    }
    // Held apart from the settings, since they count for this run only unless remember is ticked.
    // With importTracks on and tracks unticked without remember, this run leaves tracks out and
    // the setting stays on.
    const bool tracks = ticked(answer, ImportITunesDialog::tracksTicked);
    const bool playlists = ticked(answer, ImportITunesDialog::playlistsTicked);
    if (remember)
    {
        settings.askForReimport = false;
        settings.importTracks = tracks;
        settings.importPlaylists = playlists;
    }
    importWith(repository, library, tracks, playlists, prePass.getTrackCount());
}

int iTunesImportManager::ask(bool reimport)
{
    ImportITunesDialog dialog(reimport, settings.importTracks, settings.importPlaylists);
    // The call blocks until the modal loop has ended, so the dialog on this thread's stack
    // outlives its use and its flags are final when read. The function must be a plain pointer, so
    // the dialog travels as its argument instead of a capture.
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* dialog) -> void* {
            static_cast<ImportITunesDialog*>(dialog)->runModalLoop();
            return nullptr;
        },
        &dialog);
    return dialog.getFlags();
}

void iTunesImportManager::importWith(MusicRepository& repository, const juce::File& library, bool tracks,
                                     bool playlists, int libraryTrackCount)
{
    if (!tracks && !playlists)
        return;
    // Reset before the progress is given it, so that a cancel from an earlier import does not
    // carry over.
    cancelRequested = false;
    {
        // The importer is destroyed before the progress it was given, and both are gone before
        // listeners hear of the change.
        ImportProgress progress(VantrelleHolder::getInstance()->getProgressPoolComponent(), "iTunes_import",
                                cancelRequested);
        iTunesImporter importer(repository, *this, {tracks, playlists, true}, progress, libraryTrackCount);
        importITunesLibrary(library, importer);
    }
    sendChangeMessage();
}
