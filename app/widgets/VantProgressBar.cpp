/*
 * Shows progress by drawing two unscaled images, the second shifted right over the first.
 */
#include "app/widgets/VantProgressBar.h"

#include "app/lookandfeel/ResourceImages.h"

VantProgressBar::VantProgressBar(double& boundProgress, bool gradient)
    : juce::ProgressBar(boundProgress),
      progress(boundProgress),
      fullImage(getResourceImage(gradient ? "progress-gradient.png" : "progressBar_full.png")),
      emptyImage(getResourceImage("progressBar_empty.png"))
{
}

void VantProgressBar::paint(juce::Graphics& g)
{
    g.drawImageAt(fullImage, 0, 0);
    // Values below 0 draw as empty and values above 1 as full. At width 200, a value of 0.25
    // starts the empty image at 50.
    const double done = juce::jlimit(0.0, 1.0, progress);
    g.drawImageAt(emptyImage, juce::roundToInt(getWidth() * done), 0);
}
