#pragma once

#include "foundation/async/DelayedAsyncUpdaterHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantrelleComponent;

// The program's one top-level window, "Vantrelle Editor". It is created invisible; about 1 ms later
// it builds its content, takes its saved place (or 1050 x 720, centred) and shows itself. Its place
// is saved when it is destroyed.
class MainWindow : public juce::DocumentWindow
{
public:
    static constexpr int titleBarHeight = 17;
    static constexpr int borderThickness = 4;

    explicit MainWindow(juce::ApplicationCommandManager& commandManager);
    ~MainWindow() override;

    // Null until the content has been built.
    VantrelleComponent* getVantrelleComponent() const;

    // Same rule as the application's quit request.
    void closeButtonPressed() override;
    void paint(juce::Graphics& g) override;

private:
    void createContent();
    void updateTitleImage();

    juce::ApplicationCommandManager& commandManager;
    juce::Image titleImage;
    DelayedAsyncUpdaterHandler contentCreation;
};
