/*
 * Holds a picture together with a state number that tells where it came from, and changes the two
 * only together, in showPicture. A dropped file is scaled and marked unstored, while a loaded one
 * carries its row id. storeSleeve compares that state with the mix's saved id to choose between
 * keeping, deleting and inserting a row. Dropping a picture or erasing it by key marks the mix
 * changed; clearing and loading do not.
 */
#include "libraryviews/panels/SequencerInfoWindow.h"

#include "foundation/holders/IMixLibraryComponent.h"
#include "libraryviews/panels/StoredSleeve.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/repository/MusicRepository.h"

namespace
{
const juce::Colour emptyColour(0xff262626);
constexpr float emptyDarkening = 0.6f;
const juce::Colour hintColour(0xffababab);
const juce::Colour edgeColour(0xff000000);
const juce::Colour focusShade = juce::Colours::black.withAlpha(0.5f);
constexpr int pictureSide = 170;
constexpr int pictureArea = 171; // the picture's area and the edge line reach one row lower
constexpr int smallPictureMargin = 10;
constexpr int smallPictureMaxHeight = 160;
const juce::Point<int> smallPictureOrigin(50, 80);
constexpr int hintTop = 70;
constexpr int hintHeight = 14;

// Looks only at the end of the name; whether the file really holds a picture is found out when it
// is read.
bool isPictureFileName(const juce::String& path)
{
    const auto name = path.toLowerCase();
    return name.endsWith(".png") || name.endsWith(".jpg") || name.endsWith(".jpeg");
}

void setUpHint(AggTextLabel& hint, const char* textKey)
{
    hint.setName(juce::translate(textKey));
    hint.setText(juce::translate(textKey), juce::dontSendNotification);
    hint.setFont(juce::Font(11.0f));
    hint.setJustificationType(juce::Justification::centred);
    hint.setColour(juce::Label::textColourId, hintColour);
    hint.setInterceptsMouseClicks(false, false);
}
} // namespace

SequencerInfoWindow::SequencerInfoWindow(IMixLibraryComponent* mixLibrary_,
                                         std::function<MusicRepository*()> computerRepository_)
    : mixLibrary(mixLibrary_), computerRepository(std::move(computerRepository_))
{
    // Without this the window could not take the focus that keyPressed and the shading in paint()
    // depend on.
    setWantsKeyboardFocus(true);
    languageChanged();
    for (auto* hint : {&hint1, &hint2})
        addAndMakeVisible(*hint);
}

void SequencerInfoWindow::clearSleeve()
{
    if (state != noPicture)
        removePicture();
}

void SequencerInfoWindow::loadSleeve(juce::int64 imageId)
{
    juce::Image stored;
    // An id of 0 or a failed read leaves the image invalid, and both end in an empty window.
    if (imageId != 0)
        stored = stored_sleeve::read(*computerRepository(), static_cast<int>(imageId));
    if (stored.isValid())
        showPicture(stored, imageId);
    else
        removePicture();
}

juce::int64 SequencerInfoWindow::storeSleeve(juce::int64 currentImageId)
{
    if (state == noPicture)
    {
        if (currentImageId > 0)
            computerRepository()->deleteMixImage(static_cast<int>(currentImageId));
        return 0;
    }
    // With currentImageId 42, state 42 returns 42 and writes nothing. State -10 inserts a row, say
    // 57, deletes row 42 and returns 57. State 42 with currentImageId 0 inserts a second row for
    // the same picture.
    if (state == currentImageId)
        return currentImageId;
    // Encoding comes before the lock, so a failure touches nothing in the library and the lock is
    // not held during the work.
    const auto text = stored_sleeve::encode(picture);
    if (text.isEmpty())
        return 0;
    auto& repository = *computerRepository();
    MusicRepository::WriteLock lock(repository);
    // The new row goes in before the old one is deleted, so an insert that throws leaves the old
    // picture stored. Keeping the new id as the state lets the next save return early.
    state = repository.insertMixImage(text);
    if (currentImageId > 0)
        repository.deleteMixImage(static_cast<int>(currentImageId));
    return state;
}

void SequencerInfoWindow::languageChanged()
{
    setUpHint(hint1, "drag_drop_sleeve_message1");
    setUpHint(hint2, "drag_drop_sleeve_message2");
}

bool SequencerInfoWindow::isInterestedInFileDrag(const juce::StringArray& files)
{
    return files.size() == 1 && isPictureFileName(files[0]);
}

void SequencerInfoWindow::filesDropped(const juce::StringArray& files, int, int)
{
    // Checked again because a caller such as MixComponent::dropFileOnContent comes here without a
    // drag.
    if (!isInterestedInFileDrag(files))
        return;
    const auto dropped = juce::ImageCache::getFromFile(juce::File(files[0]));
    if (!dropped.isValid())
        return;
    // The picture has been read by now, so an unreadable file opens no mix. The new mix comes
    // before showPicture because starting one empties this window. If it cannot be created, the
    // drop is abandoned.
    if (mixLibrary != nullptr && mixLibrary->getCurrentMixId() == -1 && !mixLibrary->createNewMix())
        return;
    // Proportions are not kept: a 600 x 300 picture also becomes 170 x 170.
    showPicture(dropped.rescaled(pictureSide, pictureSide, juce::Graphics::mediumResamplingQuality), unstoredPicture);
    JuceUndoManager::getInstance()->setChanged(true);
}

bool SequencerInfoWindow::keyPressed(const juce::KeyPress& key)
{
    const bool erases = key.isKeyCode(juce::KeyPress::deleteKey) || key.getKeyCode() == 8;
    // Returning false leaves the key to other handlers, and an empty window does not mark the mix
    // changed.
    if (!erases || !hasKeyboardFocus(true) || !picture.isValid())
        return false;
    removePicture();
    JuceUndoManager::getInstance()->setChanged(true);
    return true;
}

void SequencerInfoWindow::paint(juce::Graphics& g)
{
    g.fillAll(emptyColour.darker(emptyDarkening));
    if (picture.isValid())
    {
        // In a window 171 wide, a stored picture of 80 x 60 is drawn unscaled at (50, 80), while
        // one of 170 x 170 is stretched over the whole area. Dropped pictures are 170 square, so
        // they take the second way there.
        const bool small = picture.getWidth() < getWidth() - smallPictureMargin
                           && picture.getHeight() < smallPictureMaxHeight;
        if (small)
            g.drawImageAt(picture, smallPictureOrigin.x, smallPictureOrigin.y);
        else
            g.drawImage(picture, {0.0f, 0.0f, float(pictureSide), float(pictureArea)});
        if (hasKeyboardFocus(true))
        {
            g.setColour(focusShade);
            g.fillRect(0, 0, getWidth() - 1, pictureArea);
        }
    }
    g.setColour(edgeColour);
    g.drawVerticalLine(getWidth() - 1, 0.0f, float(pictureArea));
}

void SequencerInfoWindow::resized()
{
    hint1.setBounds(0, hintTop, getWidth(), hintHeight);
    hint2.setBounds(0, hintTop + hintHeight, getWidth(), hintHeight);
}

void SequencerInfoWindow::removePicture()
{
    showPicture({}, noPicture);
}

// The hints show exactly while there is no valid picture.
void SequencerInfoWindow::showPicture(juce::Image newPicture, juce::int64 newState)
{
    picture = std::move(newPicture);
    state = newState;
    for (auto* hint : {&hint1, &hint2})
        hint->setVisible(!picture.isValid());
    repaint();
}
