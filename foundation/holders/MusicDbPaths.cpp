/*
 * Resolves the database's file name through the data-folder helper on each call.
 */
#include "foundation/holders/MusicDbPaths.h"

#include "foundation/files/DataFolders.h"

juce::String getComputerMusicDbPath()
{
    return getDataFolderFile("music.db");
}
