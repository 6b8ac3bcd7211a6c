// The kinds of event that the factory re-creates by type name.
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/events/CuePositionedEvent.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/events/XMLConstructorFactory.h"
#include "mixmodel/tools/LoopAudioProcess.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

namespace
{
template <class Event>
void registerCreator(XMLConstructorFactory& factory, const char* typeName)
{
    // Needs an Event that can be constructed without arguments; the new object is handed out as a
    // raw pointer.
    factory.registerConstructor(typeName, [] { return new Event(); });
}
} // namespace

void registerEventCreators(XMLConstructorFactory& factory)
{
    // For markers, cues and the plain event the key equals what getTypeName returns, so both must
    // change together.
    registerCreator<MarkerPositionedEvent>(factory, "MarkerPositionedEvent");
    registerCreator<CuePositionedEvent>(factory, "CuePositionedEvent");
    // PositionedEvent has no default constructor, so it gets its own lambda; true makes it
    // size-limited, while markers and cues default to false.
    factory.registerConstructor("positionedEvent", [] { return new PositionedEvent(true); });
    registerCreator<LoopAudioProcess>(factory, "LoopAudioProcess");
    registerCreator<ReversalAudioProcess>(factory, "ReversalAudioProcess");
    // The key is not the class name here, nor for AudioClip below.
    registerCreator<TransitionAudioProcess>(factory, "Transition");
    registerCreator<AutomatedAudioProcess>(factory, "AutomatedAudioProcess");
    registerCreator<AudioClip>(factory, "Track");
}
