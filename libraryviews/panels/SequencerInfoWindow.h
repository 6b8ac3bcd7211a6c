#pragma once

#include "app/widgets/AggTextLabel.h"
#include "libraryviews/info/InfoWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class IMixLibraryComponent;
class MusicRepository;

// The mix panel's sleeve window: shows the sleeve picture of the mix open in the editor. The user
// drops one PNG or JPEG file on it to give the mix a picture and removes it with Delete or
// backspace; the mix panel empties it for a new mix, loads it when a mix is opened and stores it
// when the mix is saved. Only storeSleeve writes to the library. Message thread only.
class SequencerInfoWindow : public InfoWindow, public juce::FileDragAndDropTarget
{
public:
    // The state of an empty window, and of a dropped picture not stored yet; any other state is the
    // miximages id the picture was loaded from or stored as.
    static constexpr juce::int64 noPicture = -1;
    static constexpr juce::int64 unstoredPicture = -10;

    // mixLibrary: the computer mix view (null without one); computerRepository answers the computer
    // library, asked only when a picture is loaded or stored.
    SequencerInfoWindow(IMixLibraryComponent* mixLibrary, std::function<MusicRepository*()> computerRepository);

    // A new or emptied mix: no picture.
    void clearSleeve();
    // Shows the stored picture of imageId (0: none); a picture that cannot be read back leaves the
    // window empty.
    void loadSleeve(juce::int64 imageId);
    // Brings the library in line with the window for a mix saved with mix_image currentImageId and
    // answers the mix_image to save: 0 without a picture (the old row is deleted), the same id for an
    // unchanged picture, else the id of a new row (the old row is deleted). A picture that cannot be
    // encoded answers 0 and leaves the old row.
    juce::int64 storeSleeve(juce::int64 currentImageId);
    void languageChanged() override;

    juce::int64 getState() const { return state; }
    const juce::Image& getPicture() const { return picture; }

    // One file whose name ends with ".png", ".jpg" or ".jpeg" in any letter case.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // Takes the picture at 170 x 170, opening a new mix first when none is open, and marks the mix
    // changed. A file that is no image leaves the window as it was.
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    // Delete or backspace while the window has the focus and shows a picture removes the picture.
    bool keyPressed(const juce::KeyPress& key) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void focusGained(FocusChangeType) override { repaint(); }
    void focusLost(FocusChangeType) override { repaint(); }

private:
    void removePicture();
    void showPicture(juce::Image newPicture, juce::int64 newState);

    IMixLibraryComponent* const mixLibrary;
    const std::function<MusicRepository*()> computerRepository;
    juce::Image picture;
    juce::int64 state = noPicture;
    AggTextLabel hint1;
    AggTextLabel hint2;
};
