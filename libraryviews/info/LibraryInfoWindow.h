#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "libraryviews/info/LibrarySizeInfoWindow.h"

// The computer library frame's info window: the table of tracks, cases, mixes and unanalysed tracks
// over the library's size. Analysis progress repaints it, so counts and size stay current.
// Message thread.
class LibraryInfoWindow : public LibrarySizeInfoWindow
{
public:
    static constexpr int separatorAboveBottom = 26;

    // owner (the computer frame) outlives the window.
    explicit LibraryInfoWindow(LibraryComponent& owner);

    void languageChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    lite::signals::ScopedConnection analysisProgress;
};
