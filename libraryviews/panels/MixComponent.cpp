/*
 * Keeps the sequencer, the sleeve window and the name label in step with the open mix. A name
 * comes in through setMixName, called from outside or by the change callback, and its pixel width
 * decides where the sequencer's play-position label goes, so a change of the label's text is
 * followed by resized(). Sleeve operations pass straight to the sleeve window, and deletion goes
 * to the selection helpers. The constructor registers the sequencer and the listener; the
 * destructor takes both back before the sequencer is destroyed.
 */
#include "libraryviews/panels/MixComponent.h"

#include "app/widgets/ProgramLook.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/panels/MixPanelLayout.h"
#include "libraryviews/panels/SequencerSelection.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/records/MixMd.h"

namespace
{
const juce::Colour nameColour(0xffffffff);
const juce::Colour underSleeveColour(0xff262626);
const juce::Colour bottomLineColour(0xff404040);
constexpr float nameFontHeight = 20.0f;
constexpr int underSleeveTop = 172;
constexpr int underSleeveHeight = 38;
constexpr int bottomLineY = 209;

IMixLibraryComponent* mixLibraryOf(ILibraryComponent* library)
{
    return library != nullptr ? library->getMixLibraryComponent() : nullptr;
}
} // namespace

// mixLibrary is declared before sleeveWindow, so it is already set when it is passed on here. The
// repository getter is handed over as a function, not called.
MixComponent::MixComponent(ILibraryComponent* computerLibrary, vexolin::audioengine::AudioManager* audioManager)
    : mixLibrary(mixLibraryOf(computerLibrary)),
      sequencer(std::make_unique<MixSequencerComponent>(audioManager)),
      sleeveWindow(mixLibrary, &RepositoryHolder::getComputerRepository)
{
    // Registered as a sequencer (it is one twice over: as a sequencer and as the mix's).
    VantrelleHolder::getInstance()->setMixSequencerComponent(static_cast<SequencerComponent*>(sequencer.get()));
    sequencer->initialise(false);
    addAndMakeVisible(*sequencer);
    // The lanes repaint themselves when peak data arrives (the channel layout follows the peak cache).
    addAndMakeVisible(sleeveWindow);

    mixNameLabel.setFont(juce::Font(nameFontHeight, juce::Font::bold));
    mixNameLabel.setJustificationType(juce::Justification::topLeft);
    mixNameLabel.setColour(juce::Label::textColourId, nameColour);
    mixNameLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    mixNameLabel.setAlwaysOnTop(true); // it overlaps the sequencer
    // Clicks on the name go through to whatever lies under the label.
    mixNameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(mixNameLabel);

    if (mixLibrary != nullptr)
        mixLibrary->getChangeBroadcaster().addChangeListener(this);
}

MixComponent::~MixComponent()
{
    // The broadcaster holds a plain pointer to this panel, so it must be dropped before the panel
    // is gone.
    if (mixLibrary != nullptr)
        mixLibrary->getChangeBroadcaster().removeChangeListener(this);
    // The audio thread reads the entry: it goes before the sequencer does.
    VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
    removeChildComponent(sequencer.get());
    sequencer.reset();
}

void MixComponent::setMixName(const juce::String& name)
{
    // The text must be set before resized(), which measures the label's current text.
    mixNameLabel.setText(name, juce::sendNotification);
    sequencer->setTitle(name);
    resized();
}

void MixComponent::showNewMixTitle()
{
    sequencer->setTitle(juce::translate("new_mix"));
    sleeveWindow.clearSleeve();
}

void MixComponent::clearMix()
{
    sleeveWindow.clearSleeve();
    mixNameLabel.setText({}, juce::sendNotification);
    sequencer->setTitle({});
    resized();
}

juce::int64 MixComponent::storeSleeveForMix(juce::int64 currentImageId)
{
    return sleeveWindow.storeSleeve(currentImageId);
}

void MixComponent::loadSleeveOfMix(juce::int64 imageId)
{
    sleeveWindow.loadSleeve(imageId);
}

void MixComponent::dropFileOnContent(const juce::File& file)
{
    // The window ignores the position. Going through filesDropped gives the file the same name
    // check, new mix and change mark as a file the user drops.
    sleeveWindow.filesDropped(juce::StringArray(file.getFullPathName()), 10, 10);
}

void MixComponent::deleteSelected()
{
    deleteSelectionIfFocused(*sequencer);
}

// Focus counts here as it does in deleteSelected, so a yes means that deleting would reach the
// selection.
bool MixComponent::canDeleteSelected()
{
    return sequencer->hasKeyboardFocus(true) && hasSelection(*sequencer);
}

void MixComponent::setSleeveShown(bool shown)
{
    // resized() reads the flag, so it is set first. The repaint is needed because paint() draws
    // the area under the sleeve only while the sleeve is shown.
    sleeveShown = shown;
    resized();
    repaint();
}

void MixComponent::languageChanged()
{
    sleeveWindow.languageChanged();
}

void MixComponent::resized()
{
    // For a panel 1000 wide and a name 200 wide, a shown sleeve gives the sequencer x 171, width
    // 830 and a label offset of 50; a hidden one gives x 0, width 1001 and offset 220.
    const auto layout = MixPanelLayout::forPanel(getWidth(), mixNameWidth(), sleeveShown);
    sleeveWindow.setVisible(sleeveShown);
    // The layout's sleeve rectangle is empty while hidden, so the window then keeps its last
    // bounds.
    if (sleeveShown)
        sleeveWindow.setBounds(layout.sleeve);
    sequencer->setBounds(layout.sequencer);
    sequencer->setPlayPositionLabelOffset(layout.playPositionOffset);
    mixNameLabel.setBounds(layout.nameLabel);
}

void MixComponent::paint(juce::Graphics& g)
{
    const int column = MixPanelLayout::sleeveColumnWidth + 1;
    g.drawHorizontalLine(column, 0.0f, static_cast<float>(column));
    if (!sleeveShown)
        return;
    // The band covers rows 172 to 209 and the line is drawn on row 209, so the band has to come
    // first.
    g.setColour(underSleeveColour);
    g.fillRect(0, underSleeveTop, column, underSleeveHeight);
    g.setColour(bottomLineColour);
    g.drawHorizontalLine(bottomLineY, 0.0f, static_cast<float>(getWidth()));
}

void MixComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (mixLibrary == nullptr || source != &mixLibrary->getChangeBroadcaster())
        return;
    const juce::int64 mixId = mixLibrary->getCurrentMixId();
    // -1 means that no mix is open; the label then keeps its text.
    if (mixId != -1)
        setMixName(mixLibrary->getMixRecord(mixId).name);
}

// Without a ProgramLook the width counts as 0, which gives a label offset of 5 beside the sleeve
// and 20 without it.
int MixComponent::mixNameWidth()
{
    auto* look = programLookOf(*this);
    return look != nullptr ? look->getTextWidthGdi(mixNameLabel.getText(), mixNameLabel.getFont()) : 0;
}
