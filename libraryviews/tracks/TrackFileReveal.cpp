/*
 * Looks up a track's location in the library and then shows the file in the file manager or
 * reports it missing.
 */
#include "libraryviews/tracks/TrackFileReveal.h"

#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/osal/FileManagerReveal.h"
#include "musicdb/repository/MusicRepository.h"

void revealTrackFile(MusicRepository& repository, juce::int64 trackId)
{
    // The path is copied out so that the read lock is gone before the disk is checked and a
    // message box may wait for the user.
    juce::String path;
    {
        MusicRepository::ReadLock lock(repository);
        if (const auto record = repository.getTrack(lock, trackId, false))
            path = record->location;
    }
    // An unknown track id leaves the path empty and so ends here too, without a message.
    if (path.isEmpty() || path.startsWithIgnoreCase(getBundledMusicFolder()))
        return;
    if (juce::File(path).existsAsFile())
        revealInExplorer(path);
    else
        showNativeMessageBox(MessageBoxIcon::question, juce::translate("locate_track_when_opened_title"),
                             juce::translate("audio_file_does_not_exist_1") + path +
                                 juce::translate("audio_file_does_not_exist_2"));
}
