/*
 * Holds the installed player as a plain, unowned pointer, null until install runs.
 */
#include "libraryviews/tracks/TrackPlayer.h"

namespace
{
ITrackPlayer* installedPlayer = nullptr;
}

ITrackPlayer* ITrackPlayer::get()
{
    return installedPlayer;
}

void ITrackPlayer::install(ITrackPlayer* player)
{
    installedPlayer = player;
}
