/*
 * Gives a mini window its library frame and passes activation, language changes, size and keyboard
 * focus on to it. The frame changes only through setLibrary, and the forwarding methods test for
 * null because the window can stand empty.
 */
#include "libraryviews/frames/BaseLibraryHolderComponent.h"

#include "app/tables/CustomTableListComponent.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"

BaseLibraryHolderComponent::BaseLibraryHolderComponent() = default;

// Defined here because the header only forward-declares LibraryComponent, and the unique_ptr needs
// the complete type to delete it.
BaseLibraryHolderComponent::~BaseLibraryHolderComponent() = default;

void BaseLibraryHolderComponent::setLibrary(std::unique_ptr<LibraryComponent> frame)
{
    // The old frame must leave the child list before the assignment below deletes it.
    if (library != nullptr)
        removeChildComponent(library.get());
    library = std::move(frame);
    if (library == nullptr)
        return;
    addAndMakeVisible(*library);
    library->toBack();
    // The window's own size has not changed, so the new frame gets its bounds only through this
    // direct call.
    resized();
}

void BaseLibraryHolderComponent::languageChanged()
{
    // updateTexts is virtual, so a derived holder's own texts follow the language too.
    updateTexts();
}

void BaseLibraryHolderComponent::updateTexts()
{
    if (library != nullptr)
        library->languageChanged();
}

void BaseLibraryHolderComponent::contentFocused()
{
    if (library == nullptr)
        return;
    if (library->getMixTab()->isVisible())
    {
        library->getMixTab()->grabKeyboardFocus();
        return;
    }
    auto* tracks = library->getTrackTab();
    if (tracks->isReady())
        if (auto* table = tracks->getTable())
            table->grabKeyboardFocus();
}

void BaseLibraryHolderComponent::setActive(bool active)
{
    if (library != nullptr)
        library->setActive(active);
}

void BaseLibraryHolderComponent::focusOfChildComponentChanged(juce::Component::FocusChangeType)
{
    refreshMainMenuBar();
}

void BaseLibraryHolderComponent::resized()
{
    if (library != nullptr)
        library->setBounds(getLocalBounds());
}

void refreshMainMenuBar()
{
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}
