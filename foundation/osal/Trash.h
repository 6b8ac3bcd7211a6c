#pragma once

#include <juce_core/juce_core.h>

// The user's trash as the freedesktop.org trash rules lay it out, so that file managers list what
// the program threw away and can put it back: the trash folder is $XDG_DATA_HOME/Trash
// (osal::userDataRoot), the files go into its "files" folder and each gets "<name>.trashinfo" in its
// "info" folder, naming the old place ("Path=", percent-encoded) and the local time it went
// ("DeletionDate=").
namespace osal
{
// The user's trash folder; nothing is created.
juce::File userTrashFolder();

// Moves the file into the user's trash under a name no other trashed file has, with its info file,
// creating the trash's two folders when missing. False when the file does not exist or could not
// be moved; nothing is left in the trash then.
bool moveToTrash(const juce::File& file);
} // namespace osal
