#pragma once

#include "app/widgets/VantTextButton.h"
#include "foundation/signals/ScopedConnection.h"

// A tool button of the editor's tool bars: it stands for one type of timeline item, turns on when
// that type becomes the current tool, and, when draggable, can be dragged out onto the timeline:
// the drag's description is the button's name. Drawn on the look's button background with a
// darker line along its bottom while on.
class DraggableTextButton : public VantTextButton
{
public:
    DraggableTextButton(const juce::String& name, int type, bool draggable, const juce::String& tooltip = {});

    // On exactly when type is this button's own type; listeners are not told.
    void onTypeSelected(int type);
    // Keeps the connection (to the current-tool signal) until the button goes.
    void holdConnection(const lite::signals::Connection& connection);

    int getType() const { return type; }
    bool isDragging() const { return dragging; }
    // Font 11 bold.
    static juce::Font getFont();

protected:
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool over, bool down) override;

private:
    void startDragOnce();

    const int type;
    const bool draggable;
    bool dragging = false;
    lite::signals::ScopedConnection connection;
};
