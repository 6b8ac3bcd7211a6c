/*
 * Finds the player through the global holder and compares controllers by address, so a player fed
 * by another source gives null, as does a missing player.
 */
#include "libraryviews/tracks/PlayerStream.h"

#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/ISequencerComponent.h"

PositionAudioProcess* playerStreamOf(PlayerViewController& source)
{
    auto* player = dynamic_cast<IPlayerSequencerComponent*>(VantrelleHolder::getPlayerSequencerComponent());
    if (player == nullptr || player->getPlayerViewController() != &source)
        return nullptr;
    return player->getStreamProcess();
}
