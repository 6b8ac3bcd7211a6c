#pragma once

#include "libraryviews/info/NamedItemInfoTableComponent.h"

class MixLibraryComponent;

// The mix info table ("MixInfo"): the computer library's mixes by name. A rename to another mix's
// name is refused with a box; a rename of the open mix saves it under the new name (the editor's
// save of its record), of any other mix renames only that mix's record. Message thread.
class MixInfoTableComponent : public NamedItemInfoTableComponent
{
public:
    // mixLibrary is the computer library's mix view and outlives the table.
    explicit MixInfoTableComponent(MixLibraryComponent& mixLibrary);

    void setCellText(const juce::String& text, int row) override;

protected:
    std::vector<juce::int64> queryIds() override;
    juce::int64 getCurrentId() override;
    void openItem(juce::int64 id) override;
    juce::String getItemName(juce::int64 id) override;
    void deleteItems(const std::vector<juce::int64>& itemIds) override;

private:
    MixLibraryComponent& mixLibrary;
};
