#pragma once

#include "libraryviews/cases/CaseLibraryComponent.h"

// The computer library's case tab: device cases dropped on it are copied to the computer (those whose
// tracks the device library all holds), device mixes go on to the mix tab, and audio files to the
// track tab, which imports them. Message thread.
class ComputerCaseLibraryComponent : public CaseLibraryComponent, public juce::FileDragAndDropTarget
{
public:
    using CaseLibraryComponent::CaseLibraryComponent;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

protected:
    // Cases and mixes from the device.
    bool acceptsDescription(const juce::String& description) override;
    void dropDescription(const SourceDetails& details) override;
};
