#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A progress bar drawn from two images: the full one ("progress-gradient.png" with the gradient
// flag, else "progressBar_full.png") from the left, covered from round(width x progress) on by the
// empty one ("progressBar_empty.png"). It follows the bound value (0..1) as JUCE's bar does.
class VantProgressBar : public juce::ProgressBar
{
public:
    VantProgressBar(double& progress, bool gradient = false);

    void paint(juce::Graphics& g) override;

private:
    double& progress;
    juce::Image fullImage, emptyImage;
};
