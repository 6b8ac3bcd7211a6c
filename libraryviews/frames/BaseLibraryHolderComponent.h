#pragma once

#include "app/miniwindows/MiniWindowContent.h"

#include <memory>

class LibraryComponent;

// The mini-window content that holds a library frame, which fills it; null while it holds none.
// Message thread.
class BaseLibraryHolderComponent : public MiniWindowContent
{
public:
    BaseLibraryHolderComponent();
    ~BaseLibraryHolderComponent() override;

    void languageChanged() override;
    // The keyboard focus goes to the mix table when the mix tab shows, else to the track table.
    void contentFocused() override;
    void setActive(bool active) override;
    virtual void updateTexts();

    LibraryComponent* getLibrary() { return library.get(); }

    void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;
    void resized() override;

protected:
    // Holds frame (null removes the one held), sent to the back of the children and laid out.
    void setLibrary(std::unique_ptr<LibraryComponent> frame);

private:
    std::unique_ptr<LibraryComponent> library;
};

// Asks the main component to refresh its menu bar, whose commands follow the focused view.
void refreshMainMenuBar();
