/*
 * Places the case table over a button that asks the computer library's case view for a new case.
 * That view is looked up at each click, not taken from the constructor argument, and the click
 * does nothing if a lookup gives null. The click handler is removed in the destructor, while the
 * button still exists.
 */
#include "libraryviews/info/CaseInfoWindow.h"

#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"

CaseInfoWindow::CaseInfoWindow(CaseLibraryComponent& caseLibrary) : table(caseLibrary)
{
    addAndMakeVisible(table);
    newCase.setStyle(36);
    newCase.setButtonText(juce::translate("new"));
    addAndMakeVisible(newCase);
    addClickHandler(&newCase, &CaseInfoWindow::newButtonClicked);
}

CaseInfoWindow::~CaseInfoWindow()
{
    removeButton(&newCase);
}

void CaseInfoWindow::newButtonClicked(juce::Button*)
{
    if (auto* computer = VantrelleHolder::getComputerLibraryComponent())
        if (auto* cases = computer->getCaseLibraryComponent())
            cases->createNewCase();
}

void CaseInfoWindow::languageChanged()
{
    newCase.setButtonText(juce::translate("new"));
    table.rebuildColumns();
}

void CaseInfoWindow::paint(juce::Graphics& g)
{
    paintFrame(g, separatorAboveBottom);
}

void CaseInfoWindow::resized()
{
    const int w = getWidth(), h = getHeight();
    // Leaves the edges and separator uncovered: with h = 300 the table fills y 1 to 259 and the
    // line lies at 260.
    table.setBounds(0, 1, w - 1, h - 41);
    newCase.setBounds(10, h - 30, w / 2 - 10, 20);
}
