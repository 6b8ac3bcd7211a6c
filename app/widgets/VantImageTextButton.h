#pragma once

#include "app/widgets/ThreeSliceImage.h"
#include "app/widgets/VantTextButton.h"

#include <optional>

// The dialog-style button: its face is the pressed image ("dialog_button_pressed.png") while pressed
// or on, else the idle one ("dialog_button_idle.png"), both stretched as three slices; the text sits
// 1 pixel right and 2 up, at half opacity when disabled. With fit-to-text its width follows its text.
class VantImageTextButton : public VantTextButton
{
public:
    VantImageTextButton(const juce::String& name, const juce::String& tooltip = {});

    // Fitting on makes the width the text's width plus margin on both sides (the height stays).
    void setFitToText(bool fit, int margin = 6);
    void setButtonTextAndFit(const juce::String& text);
    void fitToText();

    // Without its own font the button uses the text button's font of the look.
    void setFont(const juce::Font& font);
    // With state colours the text takes VantTextButton's colours by state, else always id 0x1000102.
    void setStateColour(bool useStateColour);

protected:
    void paintButton(juce::Graphics& g, bool over, bool down) override;

private:
    juce::Font textFont();

    std::optional<juce::Font> ownFont;
    bool stateColour = false;
    bool fit = false;
    int margin = 6;
    ThreeSliceImage pressedImage, idleImage;
};
