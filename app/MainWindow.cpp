/*
 * Sets up the program's frame window, gives it its content a moment after construction, and draws
 * its border and title bar. The constructor connects the commands and arms a delayed callback;
 * createContent then builds the main component, places the window and shows it. Painting reuses a
 * cached title image until its size changes.
 */
#include "app/MainWindow.h"

#include "app/VantrelleComponent.h"
#include "app/main/MainPanelFactory.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

namespace
{
const juce::Colour createdColour(0xffd3d3d3);
const juce::Colour backgroundColour(0xff191919);
const juce::Colour borderColour(0xff0d0d0d);
constexpr int allButtons = juce::DocumentWindow::minimiseButton | juce::DocumentWindow::maximiseButton
                           | juce::DocumentWindow::closeButton;
} // namespace

MainWindow::MainWindow(juce::ApplicationCommandManager& commandManager)
    : juce::DocumentWindow("Vantrelle Editor", createdColour, allButtons, true),
      commandManager(commandManager),
      contentCreation([this] { createContent(); })
{
    setTitleBarButtonsRequired(allButtons, false);
    commandManager.registerAllCommandsForTarget(juce::JUCEApplication::getInstance());
    addKeyListener(commandManager.getKeyMappings());
    setBackgroundColour(backgroundColour);
    setOpaque(true);
    // Delayed until after this constructor has returned, so the application can already hold the
    // window when the content is built.
    contentCreation.trigger(1);
}

MainWindow::~MainWindow()
{
    settings::getUserSettings().setValue(settings::keys::windowState, getWindowStateAsString());
    removeKeyListener(commandManager.getKeyMappings());
    // Deletes the main component while this class's own members still exist; the base destructor
    // would do it too late for that.
    clearContentComponent();
}

VantrelleComponent* MainWindow::getVantrelleComponent() const
{
    return dynamic_cast<VantrelleComponent*>(getContentComponent());
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void MainWindow::createContent()
{
    // The false stops the window from fitting itself to the content, which has no size yet.
    setContentOwned(new VantrelleComponent(getMainPanelFactory()), false);
    setResizable(true, false);
    setTitleBarHeight(titleBarHeight);
    setResizeLimits(1000, 530, 10000, 10000);
    centreWithSize(1050, 720);
    const auto state = settings::getUserSettings().getValue(settings::keys::windowState);
    if (state.isNotEmpty())
        restoreWindowStateFromString(state);
    setVisible(true);
}

void MainWindow::updateTitleImage()
{
    // One row taller than the title bar; the extra row keeps the border colour and matches the
    // strip it covers.
    const int width = getWidth(), height = titleBarHeight + 1;
    if (titleImage.isValid() && titleImage.getWidth() == width && titleImage.getHeight() == height)
        return;
    titleImage = juce::Image(juce::Image::ARGB, width, height, false);
    juce::Graphics g(titleImage);
    g.fillAll(borderColour);
    getLookAndFeel().drawDocumentWindowTitleBar(*this, g, width, titleBarHeight, 0, width, nullptr, false);
}

void MainWindow::paint(juce::Graphics& g)
{
    updateTitleImage();
    const int width = getWidth(), height = getHeight(), b = borderThickness, t = titleBarHeight;
    g.setColour(borderColour);
    g.fillRect(0, t, width, b);
    g.fillRect(0, t + b, b, height - t - b);
    g.fillRect(width - b, t + b, b, height - t - b);
    g.fillRect(0, height - b, width, b);
    g.drawImageAt(titleImage, 0, 0);
}
