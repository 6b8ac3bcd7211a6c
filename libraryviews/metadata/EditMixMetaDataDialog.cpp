/*
 * Adds a picture to the shared metadata dialog. prepareDialog makes one plain placeholder, and
 * showFacts replaces it with the mix's stored picture when that can be read. Both images go
 * through framedImage, so they have the same size and frame.
 */
#include "libraryviews/metadata/EditMixMetaDataDialog.h"

#include "libraryviews/panels/StoredSleeve.h"

namespace
{
const juce::Colour placeholderFill(240, 240, 240);
const juce::Colour frameColour(0xff808080);

// A picture-sized image with a one-pixel frame around whatever paint drew into it.
template <typename Paint>
juce::Image framedImage(Paint paint)
{
    // The image starts out transparent, so parts that paint leaves alone stay clear.
    juce::Image image(juce::Image::ARGB, EditMixMetaDataDialog::pictureSize, EditMixMetaDataDialog::pictureSize, true);
    juce::Graphics g(image);
    paint(g);
    // The frame is drawn after paint so that the picture cannot cover it.
    g.setColour(frameColour);
    g.drawRect(0, 0, EditMixMetaDataDialog::pictureSize, EditMixMetaDataDialog::pictureSize, 1);
    return image;
}
} // namespace

EditMixMetaDataDialog::EditMixMetaDataDialog(const juce::String& title, const std::vector<juce::int64>& selectedIds,
                                             const std::vector<juce::int64>& listIds, int currentIndex)
    : MixOrCaseMetaDataDialog("IDD_MIX_METADATA_DIALOG", "mix_", title, selectedIds, listIds, currentIndex)
{
}

void EditMixMetaDataDialog::prepareDialog()
{
    MixOrCaseMetaDataDialog::prepareDialog();
    placeholder = framedImage([](juce::Graphics& g) { g.fillAll(placeholderFill); });
    setItemImage(pictureControl, &placeholder);
}

void EditMixMetaDataDialog::showFacts(const tl::MixMd& record)
{
    MixOrCaseMetaDataDialog::showFacts(record);
    // An image id of 0 skips the library read; an id whose picture cannot be read also ends with
    // the placeholder.
    auto picture = record.mix_image != 0 ? framedPicture(record.mix_image) : juce::Image();
    setItemImage(pictureControl, picture.isValid() ? &picture : &placeholder);
}

juce::Image EditMixMetaDataDialog::framedPicture(int imageId)
{
    const juce::Image stored = stored_sleeve::read(library(), imageId);
    if (!stored.isValid())
        return {};
    return framedImage([&stored](juce::Graphics& g) {
        // The picture is stretched to the square, so one of 200 by 100 loses its proportions.
        g.drawImage(stored, juce::Rectangle<float>(0, 0, float(pictureSize), float(pictureSize)));
    });
}

void EditMixMetaDataDialog::disableUnsharedControls()
{
    // The title is emptied and locked here, whereas the case dialog leaves its controls enabled
    // and shares the name.
    setItemText(titleEdit, {});
    setItemEnabled(titleEdit, false);
}
