#pragma once

#include "libraryviews/mixes/MixLibraryComponent.h"

#include <functional>

class IMixCopy;
class MixDocument;
class MixSaveAsDialog;

// The computer library's mix view: takes the device's mixes (copied when all their tracks are on the
// computer) and cases (handed to the frame), and audio files (handed to the frame's track view, which
// imports them). It owns the mix open in the mix panel's editor and the flows that open, create, save
// and name it, keeping the mix's record, its stored document and its mixtracks rows in step.
// Message thread.
class ComputerMixLibraryComponent : public MixLibraryComponent, public juce::FileDragAndDropTarget
{
public:
    using MixLibraryComponent::MixLibraryComponent;

    void setMixCopy(IMixCopy* copy) { mixCopy = copy; }
    // The computer track view's import of dropped files, and whether an import runs now.
    void setFileDropHandler(std::function<void(const juce::StringArray&, int, int)> handler,
                            std::function<bool()> isImporting);

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // Opening (MixOpening.cpp): the stored mix goes into the editor, its placeholder rows relinked to
    // tracks imported again from the same files; the open mix itself only brings the mix list forward.
    void openMix(juce::int64 mixId) override;

    // The current mix (MixNaming.cpp).
    bool createNewMix() override;
    void saveCurrentMix() override;
    void saveCurrentMixAs() override;
    void editCurrentMix() override;
    void saveCurrentMixRecord(const juce::String& name) override;
    bool canCloseCurrentMix() override;
    // Offers to save the current mix when it was never saved or has changes; true when the user
    // cancelled. With allowDeleteUnsaved, No removes a never-saved mix whose stored document is empty.
    bool askToSaveCurrentMix(bool allowDeleteUnsaved);

    // Writing (MixWriting.cpp). saveMix stores under a (new) name and re-reads the list; writeMix keeps
    // the stored name and clears the changed flag. A failed write is shown in a "save_mix_error" box and
    // leaves the record, the document blob, the mixtracks rows and the changed flag as they were.
    void saveMix(juce::int64 mixId, MixDocument& document, const juce::String& name);
    void writeMix(juce::int64 mixId, MixDocument& document);
    void writeCurrentMix(MixDocument& document);
    // Asks for the mix's name (the unchanged name allowed) and saves under it.
    void renameAndSaveMix(juce::int64 mixId, MixDocument& document);
    // Runs the dialog until it is cancelled or gives a name no other mix has, then saves under it.
    void runSaveDialog(juce::int64 mixId, MixDocument& document, MixSaveAsDialog& dialog);
    // Record (a non-empty name replaces the stored one) and document blob in one transaction; the error
    // text, empty on success. The sleeve and the preview markers are taken from the editor only when it
    // shows document: a mix written while another is shown keeps its stored ones.
    juce::String saveMixToRepository(juce::int64 mixId, MixDocument& document, const juce::String& name);
    // The mix's mixtracks rows replaced by one per clip in document order: its index and visible start.
    void writeMixTracks(juce::int64 mixId, MixDocument& document);

protected:
    bool acceptsDescription(const juce::String& description) override;
    void dropDescription(const juce::String& description) override;

private:
    // The document of the editor, or null without a mix panel.
    MixDocument* editorDocument();
    bool isShownInEditor(MixDocument& document);
    // saveMixToRepository, then on success writeMixTracks; a failure in the "save_mix_error" box.
    bool storeMix(juce::int64 mixId, MixDocument& document, const juce::String& name);
    // Loads the stored mix and hands it to the editor; boxes for what fails before that.
    void openStoredMix(juce::int64 mixId);
    // Clips of the placeholder tracks take the library's track at the same location; true when any did.
    bool relinkPlaceholders(juce::int64 mixId, MixDocument& document, const std::vector<juce::int64>& placeholders);
    // The stored mix's track ids, placeholders negative.
    std::vector<juce::int64> storedTrackIds(juce::int64 mixId);
    bool storedMixIsEmpty(juce::int64 mixId);
    void moveEditorToStart();

    IMixCopy* mixCopy = nullptr;
    std::function<void(const juce::StringArray&, int, int)> fileDropHandler;
    std::function<bool()> importRunning;
};
