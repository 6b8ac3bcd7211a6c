/*
 * Works out the two coordinates independently, each from the space the text leaves in the box.
 */
#include "app/text/TextPlacement.h"

namespace
{
constexpr int leftFlag = 1, rightFlag = 2, verticallyCentredFlag = 0x20;
constexpr double indentPixels = 4.0;
} // namespace

juce::Point<double> placeText(juce::Rectangle<double> box, double width, double height, int justification,
                              bool indent)
{
    const double i = indent ? indentPixels : 0.0;
    // Centred unless a flag below replaces it; left wins over right. Box x 10, width 100, text
    // width 40: centred 40, left 10, right 70, or 44, 14 and 66 when indented.
    double x = box.getX() + (box.getWidth() - width) / 2.0 + i;
    if ((justification & leftFlag) != 0)
        x = box.getX() + i;
    else if ((justification & rightFlag) != 0)
        x = box.getX() + (box.getWidth() - width) - i;
    const double y = (justification & verticallyCentredFlag) != 0 ? box.getY() + (box.getHeight() - height) / 2.0
                                                                   : box.getY();
    return {x, y};
}
