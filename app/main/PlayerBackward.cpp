/*
 * Chooses between the previous track and a restart by comparing the stream's position with a limit
 * converted from seconds to samples.
 */
#include "app/main/PlayerBackward.h"

#include "audioengine/graph/EngineGlobals.h"
#include "mixmodel/editor/PlayerViewController.h"
#include "mixmodel/transport/PositionAudioProcess.h"

void skipBackwardInPlayer(PlayerViewController& source, PositionAudioProcess* stream)
{
    // At 44100 Hz the limit is 132300: position 132299 goes back, 132300 restarts.
    const double restartFrom = playerRestartAfterSeconds * vexolin::audioengine::getEngineSampleRate();
    if (stream == nullptr || stream->getPosition() < restartFrom)
        source.playPrevious();
    else
        stream->seek(0.0, true, false);
}
