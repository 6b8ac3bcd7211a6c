#pragma once

#include "libraryviews/mixes/MixLibraryComponent.h"

class IMixCopy;

// The device library's mix view: takes the computer's mixes (copied with their tracks when all are on
// the computer with their files), and hands the computer's cases and tracks to the frame. Never has
// an open mix. Message thread.
class DeviceMixLibraryComponent : public MixLibraryComponent
{
public:
    // computerMixes: the computer's mix view, asked to save its open mix before it is copied.
    DeviceMixLibraryComponent(MusicRepository& repository, IMixLibraryComponent* computerMixes);

    void setMixCopy(IMixCopy* copy) { mixCopy = copy; }

protected:
    bool acceptsDescription(const juce::String& description) override;
    void dropDescription(const juce::String& description) override;

private:
    void copyToDevice(const std::vector<juce::int64>& mixIds);

    IMixLibraryComponent* computerMixes;
    IMixCopy* mixCopy = nullptr;
};
