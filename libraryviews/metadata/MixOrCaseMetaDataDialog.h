#pragma once

#include "libraryviews/metadata/MetaDataDialog.h"

// What the mix and case metadata dialogs share: the fields name, genre, year, rating, producer,
// remixer and comments, the facts play time, plays, creation and modification dates, and a write of
// whole records in one transaction (which rolls back when a write fails).
template <typename Item>
class MixOrCaseMetaDataDialog : public MetaDataDialog<Item>
{
protected:
    // keyPrefix: "mix_" or "case_", the prefix of the labels' translation keys.
    MixOrCaseMetaDataDialog(const char* resourceName, const char* keyPrefix, const juce::String& title,
                            const std::vector<juce::int64>& selectedIds, const std::vector<juce::int64>& listIds,
                            int currentIndex);

    Item readRecord(const MusicRepository::AnyLock& lock, juce::int64 id) override;
    void prepareDialog() override;
    void showFacts(const Item& record) override;
    void showNoFacts() override;
    void writeToSelection(std::uint64_t mask) override;
    void writePending(const std::map<juce::int64, std::pair<std::uint64_t, Item>>& edits) override;

    // The fields every kind compares for several items (the case adds its name).
    static std::uint64_t commonSharedFields();

private:
    const char* keyPrefix;
};
