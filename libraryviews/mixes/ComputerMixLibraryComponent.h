#pragma once

#include "libraryviews/mixes/MixLibraryComponent.h"

#include <functional>

class IMixCopy;

// The computer library's mix view: takes the device's mixes (copied when all their tracks are on the
// computer) and cases (handed to the frame), and audio files (handed to the frame's track view, which
// imports them). Message thread.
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

protected:
    bool acceptsDescription(const juce::String& description) override;
    void dropDescription(const juce::String& description) override;

private:
    IMixCopy* mixCopy = nullptr;
    std::function<void(const juce::StringArray&, int, int)> fileDropHandler;
    std::function<bool()> importRunning;
};
