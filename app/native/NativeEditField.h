#pragma once

#include "app/native/INativeEditFieldCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace juce
{
// The system-style text field of the search box and of the editable info-table cells: a multi-line
// editor filling the component, where Return inserts a line break, that scrolls sideways without
// scroll bars and draws its text in "Arial" at the system's GUI size. Its listeners (not owned, each
// registered once, called in registration order) hear of text changes, focus gained and the end of
// editing. Message thread only.
class NativeEditField : public Component
{
public:
    NativeEditField();
    ~NativeEditField() override;

    // Notifies textChanged when the field is on a desktop window, as the system's edit control does;
    // text set before that is kept quietly and shown once the field is on screen.
    void setText(const String& text);
    // At most the first 512 characters.
    String getText() const;
    // Gives the field the keyboard focus and selects [start, end); end -1 selects to the end.
    void focusAndSelect(int start, int end);
    // Both colours are used opaque, whatever their alpha.
    void setColours(Colour background, Colour text);
    void addListener(INativeEditFieldCallback* listener);

    void resized() override;

private:
    class Editor;
    template <typename Notification>
    void notifyListeners(Notification notification);

    std::unique_ptr<Editor> editor;
    std::vector<INativeEditFieldCallback*> listeners;
};
} // namespace juce
