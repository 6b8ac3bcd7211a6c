#pragma once

#include <juce_graphics/juce_graphics.h>

// An image drawn at any width from three slices of its source: the 5-pixel caps at both ends at
// their own size and the column after the left cap stretched between them. A source too narrow to
// slice (or invalid) is drawn whole at its own size.
class ThreeSliceImage
{
public:
    static constexpr int capWidth = 5;

    ThreeSliceImage() = default;
    explicit ThreeSliceImage(const juce::Image& source);

    void draw(juce::Graphics& g, int x, int y, int width, int height) const;
    bool isSliced() const { return middle.isValid(); }

private:
    juce::Image source;
    juce::Image leftCap, middle, rightCap;  // caps: 10 wide and clear, the cap at their left
};
