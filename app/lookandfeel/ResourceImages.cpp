/*
 * Turns resource names into images and draws arrow buttons with them. getArrowImage maps a
 * direction to a file name and goes through getResourceImage, which asks JUCE's image cache;
 * drawArrowButton takes its arrow from there.
 */
#include "app/lookandfeel/ResourceImages.h"

#include "foundation/files/ResourceFiles.h"

#include <array>

juce::Image getResourceImage(const juce::String& name)
{
    return juce::ImageCache::getFromFile(juce::File(getResourceFile(name)));
}

juce::Image getArrowImage(int direction)
{
    static const std::array<const char*, 4> names{"arrow_up.png", "arrow_right.png", "arrow_down.png",
                                                  "arrow_left.png"};
    if (direction < 0 || direction >= static_cast<int>(names.size()))
        return {};
    return getResourceImage(names[static_cast<std::size_t>(direction)]);
}

void drawArrowButton(juce::Graphics& g, int x, int y, int width, int height, int direction)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(50, 50, 50), 0.0f, juce::Colour(26, 26, 26),
                                                     static_cast<float>(height)));
    g.fillRect(x, y, width, height);
    const auto arrow = getArrowImage(direction);
    // The gradient is already painted, so a bad direction or missing file leaves a button without
    // an arrow.
    if (!arrow.isValid())
        return;
    g.setColour(juce::Colour(127, 127, 127));
    g.drawImageAt(arrow, x + (width - arrow.getWidth()) / 2, y + (height - arrow.getHeight()) / 2, true);
}
