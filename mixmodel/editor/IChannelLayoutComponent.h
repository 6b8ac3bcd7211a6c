#pragma once

#include "foundation/signals/Connection.h"

#include <functional>
#include <vector>

namespace vexolin::audioengine
{
class AudioProcessContainer;
}

class AudioClip;
class IPositionedComponent;
class PositionedEvent;

// The mix editor's layout of the edited mix, as the mix model's edits and undo steps reach it.
class IChannelLayoutComponent
{
public:
    virtual ~IChannelLayoutComponent() = default;

    // The mix's clips in clip order.
    virtual vexolin::audioengine::AudioProcessContainer& getClipContainer() = 0;
    // The item registered for the event, or null.
    virtual IPositionedComponent* findComponentForEvent(PositionedEvent& event) = 0;
    // Inserts the event (a tool goes into the track item of `parent`) and creates its item; false
    // for a clip whose track is no longer in the library. The layout owns the event once true.
    virtual bool addComponentForEvent(PositionedEvent* event, PositionedEvent* parent) = 0;
    // Removes the item and its event from the selection and the mix; whether it removed it.
    virtual bool removeComponent(IPositionedComponent* item, bool flag) = 0;
    virtual bool removeComponentAt(int index, bool flag) = 0;
    // Emits the layout-changed signal.
    virtual void sendLayoutChanged() = 0;
    // Recomputes the layout after an edit and repaints.
    virtual void refreshLayout() = 0;
    // The selected items in selection order.
    virtual std::vector<IPositionedComponent*> getSelection() = 0;
    // The mix length, computed once while it is still 0.
    virtual double getCachedLength() = 0;
    // The clip's index in the clip container, or the clip count when absent.
    virtual int getClipIndex(AudioClip* clip) = 0;
    // Moves the item's event so that its visible start is at position, and places the item again.
    virtual void moveComponentTo(IPositionedComponent* item, double position) = 0;

    virtual int getNumClips() = 0;
    virtual bool arePreviewMarkersShown() = 0;
    // Shows or hides the preview markers on both lanes and in the mix sequencer.
    virtual void setPreviewMarkersShown(bool shown) = 0;
    // The items of one kind (IPositionedComponent::Type) on the lane, sorted by position.
    virtual void collectComponents(int lane, int type, std::vector<IPositionedComponent*>& items) = 0;
    // Called with the tool kind whenever the lanes bring a kind to the front.
    virtual lite::signals::Connection connectTypeBroughtToFront(std::function<void(int type)> callback) = 0;
};
