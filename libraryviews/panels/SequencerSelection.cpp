/*
 * Finds a sequencer's channel layout and passes the delete command or the selection query on to
 * it.
 */
#include "libraryviews/panels/SequencerSelection.h"

#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"

namespace
{
ChannelLayoutComponent& layoutOf(SequencerComponent& sequencer)
{
    // The sequencer must have a layout; one of another type throws std::bad_cast.
    return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout());
}
} // namespace

void deleteSelectionIfFocused(SequencerComponent& sequencer)
{
    if (sequencer.hasKeyboardFocus(true))
        layoutOf(sequencer).deleteSelection();
}

bool hasSelection(SequencerComponent& sequencer)
{
    return layoutOf(sequencer).hasSelection();
}
