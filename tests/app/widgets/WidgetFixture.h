#pragma once

#include "app/VantrelleLookAndFeel.h"
#include "foundation/files/ResourceFiles.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

// Widgets under the program's look, and resource images replaced by flat-coloured test images: each
// is drawn by ImageMagick into a test resource folder under HOME and put in JUCE's image cache under
// the resource file's path, where the widgets load it from. Make the images before the widgets.
class WidgetFixture
{
public:
    WidgetFixture() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }

    ~WidgetFixture()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        images.clear();
        juce::ImageCache::releaseUnusedImages();
    }

    // The resource image of that name becomes a width x height image of one colour ("#00ff00").
    void useFlatImage(const juce::String& name, int width, int height, const juce::String& colour)
    {
        const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("test-resources");
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        runTool("convert", {"-size", std::to_string(width) + "x" + std::to_string(height),
                            ("xc:" + colour).toStdString(), "-define", "png:color-type=6",
                            file.getFullPathName().toStdString()});
        const auto image = juce::ImageFileFormat::loadFrom(file);
        juce::ImageCache::releaseUnusedImages(); // a real image cached earlier under the same path
        ASSERT_TRUE(image.isValid()) << name;
        juce::ImageCache::addImageToCache(image, juce::File(getResourceFile(name)).hashCode64());
        images.push_back(image);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    VantrelleLookAndFeel look;

private:
    std::vector<juce::Image> images;
};

// The brightest red channel inside the area: where white text is drawn, its alpha shows there.
inline int brightestRed(const juce::Image& image, juce::Rectangle<int> area)
{
    int brightest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = std::max(brightest, int(image.getPixelAt(x, y).getRed()));
    return brightest;
}
