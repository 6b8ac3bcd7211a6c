/*
 * Joins the mix table to two buttons and routes their clicks: publishing goes through three
 * replaceable callbacks, a new mix through the computer library's mix view. The publishing flag
 * chooses the publish button's text, and the click handler reads that text back to choose between
 * pausing and publishing. A layout change in the mix editor reruns the rule check that enables the
 * button.
 */
#include "libraryviews/info/MixInfoWindow.h"

#include "app/VantrelleComponent.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "webservice/client/Communication.h"

namespace
{
constexpr int centred = 36;

// Null while no main component is registered, or when the registered one is of another class.
VantrelleComponent* mainComponent()
{
    return dynamic_cast<VantrelleComponent*>(VantrelleHolder::getVantrelleComponent());
}

ChannelLayoutComponent* mixEditorLayout()
{
    auto* sequencer = VantrelleHolder::getMixSequencerComponent();
    return sequencer != nullptr ? dynamic_cast<ChannelLayoutComponent*>(sequencer->getChannelLayout()) : nullptr;
}
} // namespace

MixInfoWindow::Publication MixInfoWindow::programPublication()
{
    // Each callback looks the main component up when it runs, so the set can be built before that
    // component exists. Without one, publishing does nothing and the rules count as not passed.
    return {[] {
                if (auto* main = mainComponent())
                    main->publishCurrentMix();
            },
            [] {
                auto* main = mainComponent();
                return main != nullptr && main->mixPassesPublicationRules();
            },
            [] { Communication::getInstance()->pausePublish(); }};
}

MixInfoWindow::MixInfoWindow(MixLibraryComponent& mixLibrary, Publication publication)
    : table(mixLibrary), publication(std::move(publication))
{
    addAndMakeVisible(table);
    for (auto* button : {&publish, &newMix})
    {
        button->setStyle(centred);
        addAndMakeVisible(*button);
    }
    publish.setButtonText(publishText());
    newMix.setButtonText(juce::translate("new"));
    addClickHandler(&publish, &MixInfoWindow::publishButtonClicked);
    addClickHandler(&newMix, &MixInfoWindow::newButtonClicked);
    if (auto* layout = mixEditorLayout())
        layoutChanges = layout->connectLayoutChanged([this] { updatePublishButtonState(); });
}

MixInfoWindow::~MixInfoWindow()
{
    // The connected callback captures this, so it is cut before the buttons are taken down.
    layoutChanges.disconnect();
    removeButton(&publish);
    removeButton(&newMix);
}

juce::String MixInfoWindow::publishText() const
{
    return juce::translate(publishing ? "menu_item_title_pause" : "publish_button_text");
}

void MixInfoWindow::setPublishing(bool isPublishing)
{
    publishing = isPublishing;
    publish.setButtonText(publishText());
}

void MixInfoWindow::updatePublishButtonState()
{
    // An empty passesRules counts as failing and leaves the button disabled.
    const bool passes = publication.passesRules && publication.passesRules();
    const auto idle = juce::Colour(idleTextColour);
    publish.setEnabled(passes);
    // The idle colour is opaque, so the factor 0.2 takes its alpha from 255 to 51.
    publish.setColour(VantTextButton::textColourIdleId, passes ? idle : idle.withMultipliedAlpha(0.2f));
}

void MixInfoWindow::publishButtonClicked(juce::Button*)
{
    // The comparison holds because setPublishing and languageChanged both renew the text through
    // publishText.
    if (publish.getButtonText() == juce::translate("menu_item_title_pause"))
    {
        if (publication.pause)
            publication.pause();
    }
    else if (publication.publish)
        publication.publish();
}

void MixInfoWindow::newButtonClicked(juce::Button*)
{
    if (auto* computer = VantrelleHolder::getComputerLibraryComponent())
        if (auto* mixes = computer->getMixLibraryComponent())
            mixes->createNewMix();
}

void MixInfoWindow::languageChanged()
{
    publish.setButtonText(publishText());
    newMix.setButtonText(juce::translate("new"));
    table.rebuildColumns();
}

void MixInfoWindow::paint(juce::Graphics& g)
{
    paintFrame(g, separatorAboveBottom);
}

void MixInfoWindow::resized()
{
    const int w = getWidth(), h = getHeight();
    // At a width of 200 the buttons span x 10 to 100 and 100 to 190, leaving ten pixels at either
    // side.
    publish.setBounds(10, h - 30, w / 2 - 10, 20);
    newMix.setBounds(w / 2, h - 30, w / 2 - 10, 20);
    table.setBounds(0, 1, w - 1, h - 41);
}
