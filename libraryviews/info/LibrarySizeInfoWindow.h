#pragma once

#include "app/widgets/AggTextLabel.h"
#include "libraryviews/info/ChangeTableRowMessage.h"
#include "libraryviews/info/InfoWindow.h"
#include "libraryviews/info/LibraryInfoTableComponent.h"

class LibraryComponent;

// What the library and device info windows share: the table of the frame's tabs, whose first row is
// selected once the message loop runs (a ChangeTableRowMessage the window posts to itself), and the
// line giving the library's size in gigabytes, read again at every paint. Message thread.
class LibrarySizeInfoWindow : public InfoWindow, private juce::MessageListener
{
public:
    LibraryInfoTableComponent& getTable() { return table; }
    juce::Label& getSizeValue() { return sizeValue; }

    // Selects the row a ChangeTableRowMessage carries; other messages are ignored.
    void handleMessage(const juce::Message& message) override;

protected:
    LibrarySizeInfoWindow(LibraryComponent& owner, bool device);

    // Sets the size caption and, under the library's read lock, the size with one decimal.
    void showLibrarySize();
    // Caption and value of one text line, top-left and top-right justified.
    void addLine(AggTextLabel& caption, AggTextLabel& value);

    LibraryComponent& owner;
    LibraryInfoTableComponent table;
    AggTextLabel sizeCaption{"GB_text"}, sizeValue{"GB_number"};
};
