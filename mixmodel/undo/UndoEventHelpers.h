#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

class IChannelLayoutComponent;
class IPositionedComponent;
class PositionedEvent;

// What the undo steps and the clipboard share: finding a live event by session identifier,
// snapshots of an event's state, re-creating an event by type name and putting it into (or taking
// it out of) the mix editor's layout. Message thread only.

// The layout of the mix being edited, or null while the editor shows none.
IChannelLayoutComponent* findMixLayout();

// The event with the identifier, preferring one that a timeline item shows; throws
// UndoRedoException when none lives.
PositionedEvent* findEvent(const juce::String& id);

// The bytes of the event's stream form under the archive flags.
std::string writeEventState(PositionedEvent& event, unsigned flags);

// Reads the event back from a state. An event that the editor shows is re-read by its timeline item
// (suspended meanwhile, prepared again and placed again); any other reads the stream itself and,
// with newId, gets a fresh identifier afterwards.
void restoreEventState(PositionedEvent& event, const std::string& state, unsigned flags, bool newId);

// A new event of the kind, with a fresh identifier; null when no creator has the name.
std::unique_ptr<PositionedEvent> createByTypeName(const juce::String& typeName);

// Prepares the event for the live engine when it is an audio process.
void prepareAudioEvent(PositionedEvent& event);

// Prepares an audio event, then hands it to the editor, inside the event with parentId when that is
// not empty; whether the editor took it (it owns the event then).
bool insertEvent(PositionedEvent& event, const juce::String& parentId);

// Removes the event's timeline item (and with it the event) from the mix; false when there is no
// event or no item.
bool removeEventFromLayout(PositionedEvent* event, bool flag);

// The track item that encloses a tool block, or null for any other item.
IPositionedComponent* findParentTrackComponent(IPositionedComponent* item);
