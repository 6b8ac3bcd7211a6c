/*
 * Builds the tab table and formats the library's size for the windows derived from it. The
 * constructor only queues the first row's selection; handleMessage carries it out later. A derived
 * window registers its labels with addLine and calls showLibrarySize while painting.
 */
#include "libraryviews/info/LibrarySizeInfoWindow.h"

#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
const juce::Colour textColour(0xffababab);
} // namespace

LibrarySizeInfoWindow::LibrarySizeInfoWindow(LibraryComponent& owner, bool device)
    : owner(owner), table(owner, device)
{
    addAndMakeVisible(table);
    // JUCE takes ownership of the message and delivers it from the message loop, after the derived
    // constructor has returned.
    postMessage(new ChangeTableRowMessage(0));
}

void LibrarySizeInfoWindow::addLine(AggTextLabel& caption, AggTextLabel& value)
{
    for (auto* label : {&caption, &value})
    {
        label->setColour(juce::Label::textColourId, textColour);
        addAndMakeVisible(*label);
    }
    caption.setJustificationType(juce::Justification::topLeft);
    value.setJustificationType(juce::Justification::topRight);
}

void LibrarySizeInfoWindow::handleMessage(const juce::Message& message)
{
    if (const auto* change = dynamic_cast<const ChangeTableRowMessage*>(&message))
        table.getTableListBox().selectRow(change->row, true, true);
}

void LibrarySizeInfoWindow::showLibrarySize()
{
    sizeCaption.setText(juce::translate("size_info_text"), juce::sendNotification);
    auto& repository = owner.getTrackTab()->getRepository();
    juce::int64 megabytes = 0;
    {
        // The lock covers the read alone and is released before the label changes.
        const MusicRepository::ReadLock lock(repository);
        megabytes = repository.getTotalSizeMegabytes();
    }
    // 1536 megabytes show as 1.5; dividing as double keeps the fraction.
    sizeValue.setText(juce::String::formatted("%0.1f", double(megabytes) / 1024.0), juce::sendNotification);
}
