#pragma once

#include "libraryviews/cases/CaseLibraryComponent.h"

// The device library's case tab: computer cases dropped on it are copied to the device with their
// tracks (those whose tracks are all in the computer library with their files), computer tracks and
// mixes go on to the device's track and mix tabs. Message thread.
class DeviceCaseLibraryComponent : public CaseLibraryComponent
{
public:
    using CaseLibraryComponent::CaseLibraryComponent;

protected:
    // Cases, tracks and mixes from the computer.
    bool acceptsDescription(const juce::String& description) override;
    void dropDescription(const SourceDetails& details) override;
};
