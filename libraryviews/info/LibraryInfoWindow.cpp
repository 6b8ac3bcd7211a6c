/*
 * Lays the tab table above the size line of the computer's library and keeps both current by
 * repainting: the analysis queue's signal calls repaint, and each paint reads the size again.
 */
#include "libraryviews/info/LibraryInfoWindow.h"

#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"

LibraryInfoWindow::LibraryInfoWindow(LibraryComponent& owner) : LibrarySizeInfoWindow(owner, false)
{
    addLine(sizeCaption, sizeValue);
    sizeCaption.setText(juce::translate("size_info_text"), juce::dontSendNotification);
    if (auto* queue = owner.getTrackTab()->getTrackAnalyzerQueue())
        analysisProgress = queue->addListener([this] { repaint(); });
}

void LibraryInfoWindow::languageChanged()
{
    sizeCaption.setText(juce::translate("size_info_text"), juce::dontSendNotification);
    table.rebuildColumns();
}

void LibraryInfoWindow::paint(juce::Graphics& g)
{
    paintFrame(g, separatorAboveBottom);
    showLibrarySize();
}

void LibraryInfoWindow::resized()
{
    const int w = getWidth(), h = getHeight();
    // At a height of 200 the table covers y 1 to 173, which leaves the bottom 26 pixels to the
    // size line.
    table.setBounds(0, 1, w - 1, h - 27);
    sizeCaption.setBounds(14, h - 21, 107, 15);
    sizeValue.setBounds(113, h - 21, 38, 15);
}
