#pragma once

class ChannelLayoutComponent;
class PositionedEvent;
class ToolComponent;

// The tool factory: a new tool of the kind (an IPositionedComponent::Type tool bit) and its block.
// Null, with the new event deleted, when its process cannot be prepared for the engine.
ToolComponent* createToolComponent(ChannelLayoutComponent* layout, int type);
// The component builder: the block for an existing tool event, chosen by the event's type code,
// unmuted; effect blocks get their complete list of alternatives. Null for an unknown code (the
// event is then left alone).
ToolComponent* buildToolComponent(ChannelLayoutComponent* layout, PositionedEvent* event);
// Whether the IPositionedComponent::Type is one of the tool kinds (fx to ignore).
bool isToolType(int type);
