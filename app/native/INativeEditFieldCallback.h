#pragma once

namespace juce
{
class NativeEditField;

// What a NativeEditField tells its listeners, on the message thread.
class INativeEditFieldCallback
{
public:
    virtual ~INativeEditFieldCallback() = default;

    // The text changed, by typing or by setText while the field is on screen.
    virtual void textChanged(NativeEditField& field) = 0;
    virtual void focusGained(NativeEditField& field) = 0;
    // The field lost the keyboard focus, or Escape was pressed in it (the text stays as it is).
    virtual void editingEnded(NativeEditField& field) = 0;
};
} // namespace juce
