/*
 * Finds the objects that commands act on by following links from VantrelleHolder, where a null
 * link gives a null or false result. The library lookups ask the computer library for one of its
 * views. playerSource and editorMixIfNotEmpty build on the two sequencer lookups, so a sequencer
 * that isn't registered makes them null as well.
 */
#include "app/main/CommandTargets.h"

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"

IMixLibraryComponent* computerMixLibrary()
{
    auto* library = VantrelleHolder::getComputerLibraryComponent();
    return library != nullptr ? library->getMixLibraryComponent() : nullptr;
}

ICaseLibraryComponent* computerCaseLibrary()
{
    auto* library = VantrelleHolder::getComputerLibraryComponent();
    return library != nullptr ? library->getCaseLibraryComponent() : nullptr;
}

IMixSequencerComponent* mixSequencer()
{
    // dynamic_cast turns null into null, so callers need one test for both a missing component and
    // one of another type.
    return dynamic_cast<IMixSequencerComponent*>(VantrelleHolder::getMixSequencerComponent());
}

IPlayerSequencerComponent* playerSequencer()
{
    return dynamic_cast<IPlayerSequencerComponent*>(VantrelleHolder::getPlayerSequencerComponent());
}

PlayerViewController* playerSource()
{
    auto* player = playerSequencer();
    return player != nullptr ? player->getPlayerViewController() : nullptr;
}

MixDocument* editorMixIfNotEmpty()
{
    auto* sequencer = mixSequencer();
    auto* document = sequencer != nullptr ? sequencer->getMixDocument() : nullptr;
    return document != nullptr && !document->isEmpty() ? document : nullptr;
}

bool sequencerHasClips(ISequencerComponent* sequencer)
{
    auto* layout = sequencer != nullptr ? sequencer->getChannelLayout() : nullptr;
    return layout != nullptr && layout->getNumClips() > 0;
}
