/*
 * Supplies components that do nothing for the panels the main window asks for. Each placeholder is
 * both a component and an implementation of its panel's interface, and one template creates it and
 * returns the owning pointer together with the interface pointer. Interface actions are ignored
 * and interface queries answer null, zero, false or an empty list. The mini-window contents share
 * a base that takes their initial open state from the user settings.
 */
#include "app/main/PlaceholderPanels.h"

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IPanelComponents.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

namespace
{
const juce::Colour panelColour(0xff191919);

// A mini-window content that shows nothing and opens as the setting under key says.
class PlaceholderContent : public MiniWindowContent
{
public:
    // Only the pointer to the key is kept, so its text must outlive the content.
    PlaceholderContent(const char* openKey, bool openByDefault) : openKey(openKey), openByDefault(openByDefault) {}

    void languageChanged() override {}
    void contentFocused() override {}
    // The default counts only while nothing is stored under the key; miniwindowsettings::store
    // writes the open states under the same keys.
    bool isInitiallyOpen() override { return settings::getUserSettings().getBoolValue(openKey, openByDefault); }
    void paint(juce::Graphics& g) override { g.fillAll(panelColour); }

private:
    const char* openKey;
    bool openByDefault;
};

// Has no library frame to offer, so panels created with its library component get null.
class PlaceholderComputerLibrary : public PlaceholderContent, public IComputerLibraryHolderComponent
{
public:
    // The open state goes under the editor window's key, the third row of the mini window key
    // table.
    PlaceholderComputerLibrary() : PlaceholderContent(settings::keys::showEditorMiniWindow, true) {}
    ILibraryComponent* getLibraryComponent() override { return nullptr; }
    IComputerTrackLibraryComponent* getTrackLibraryComponent() override { return nullptr; }
};

// Starts closed unless the stored setting says otherwise, and drops device and volume notices.
class PlaceholderDeviceLibrary : public PlaceholderContent, public IDeviceLibraryHolderComponent
{
public:
    PlaceholderDeviceLibrary() : PlaceholderContent(settings::keys::showDeviceMiniWindow, false) {}
    void checkDevice() override {}
    void setDeviceConnected(bool) override {}
    void setListeningForVolumeChanges(bool) override {}
    ILibraryComponent* getLibraryComponent() override { return nullptr; }
};

class PlaceholderMixList : public PlaceholderContent, public IMixListComponent
{
public:
    PlaceholderMixList() : PlaceholderContent(settings::keys::showMixesMiniWindow, true) {}
    int getNumSelectedRows() override { return 0; }
    void selectAll() override {}
    void deselectAll() override {}
    void deleteSelected() override {}
    bool canDeleteSelected() override { return false; }
    void addTracks(const juce::String&) override {}
    void revealSelectedTrackFile() override {}
    void editSelectedTracksInfo() override {}
    // An override inherited from PlaceholderContent cannot implement a function of the unrelated
    // interface base; one declared here overrides it in whichever base declares it.
    void languageChanged() override {}
    void dropFileOnContent(const juce::File&) override {}
    void updatePublishButton(bool) override {}
};

class PlaceholderCaseList : public PlaceholderContent, public ICaseListComponent
{
public:
    PlaceholderCaseList() : PlaceholderContent(settings::keys::showCasesMiniWindow, false) {}
    std::vector<juce::int64> getSelectedTrackIds() override { return {}; }
    void addTracks(const juce::String&) override {}
    void selectAll() override {}
    void deselectAll() override {}
    void languageChanged() override {}
    void editSelectedTracksInfo() override {}
    void revealSelectedTrackFile() override {}
};

// Base of the two panels that are plain components, not mini-window contents, and so have no open
// setting.
class PlaceholderPanel : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(panelColour); }
};

// The sleeve never counts as shown, so the View menu's toggle asks for true each time and nothing
// changes.
class PlaceholderMixPanel : public PlaceholderPanel, public IMixComponent
{
public:
    void deleteSelected() override {}
    bool canDeleteSelected() override { return false; }
    bool isSleeveShown() override { return false; }
    void setSleeveShown(bool) override {}
    void languageChanged() override {}
};

class PlaceholderPlayerPanel : public PlaceholderPanel, public IPlayerComponent
{
public:
    void deleteSelected() override {}
    bool canDeleteSelected() override { return false; }
};

// Placeholder must derive from both Face and Shown, since one object is returned through pointers
// to each.
template <typename Face, typename Shown, typename Placeholder>
MainPanel<Face, Shown> makePanel()
{
    auto placeholder = std::make_unique<Placeholder>();
    // Taken before the move below empties the smart pointer. The object itself stays where it is,
    // so face remains valid for as long as the returned component lives; it does not own anything.
    Face* face = placeholder.get();
    return {std::move(placeholder), face};
}
} // namespace

MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> PlaceholderPanelFactory::createComputerLibraryHolder()
{
    return makePanel<IComputerLibraryHolderComponent, MiniWindowContent, PlaceholderComputerLibrary>();
}

MainPanel<IDeviceLibraryHolderComponent, MiniWindowContent> PlaceholderPanelFactory::createDeviceLibraryHolder()
{
    return makePanel<IDeviceLibraryHolderComponent, MiniWindowContent, PlaceholderDeviceLibrary>();
}

// The library argument is left unnamed because no placeholder uses it; the same holds for the
// three methods after this one.
MainPanel<IMixComponent> PlaceholderPanelFactory::createMixPanel(ILibraryComponent*)
{
    return makePanel<IMixComponent, juce::Component, PlaceholderMixPanel>();
}

MainPanel<IPlayerComponent> PlaceholderPanelFactory::createPlayerPanel(ILibraryComponent*)
{
    return makePanel<IPlayerComponent, juce::Component, PlaceholderPlayerPanel>();
}

MainPanel<IMixListComponent, MiniWindowContent> PlaceholderPanelFactory::createMixList(ILibraryComponent*)
{
    return makePanel<IMixListComponent, MiniWindowContent, PlaceholderMixList>();
}

MainPanel<ICaseListComponent, MiniWindowContent> PlaceholderPanelFactory::createCaseList(ILibraryComponent*)
{
    return makePanel<ICaseListComponent, MiniWindowContent, PlaceholderCaseList>();
}
