#pragma once

#include "app/widgets/ButtonListenerHandler.h"
#include "app/widgets/VantTextButton.h"
#include "libraryviews/info/CaseInfoTableComponent.h"
#include "libraryviews/info/InfoWindow.h"

class CaseLibraryComponent;

// The case-list panel's info window: the table of the computer library's cases over the new-case
// button. Message thread.
class CaseInfoWindow : public InfoWindow, private ButtonListenerHandler<CaseInfoWindow>
{
public:
    static constexpr int separatorAboveBottom = 40;

    // caseLibrary (the computer library's case view) outlives the window.
    explicit CaseInfoWindow(CaseLibraryComponent& caseLibrary);
    ~CaseInfoWindow() override;

    CaseInfoTableComponent& getTable() { return table; }
    VantTextButton& getNewButton() { return newCase; }

    void languageChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend class ButtonListenerHandler<CaseInfoWindow>;
    void newButtonClicked(juce::Button*);

    CaseInfoTableComponent table;
    VantTextButton newCase{"RIGHTBUTTON"};
};
