/*
 * Builds the right-click menu and writes a chosen rating to the mixes. setMixRatings takes the
 * rating itself, not the id of the menu item.
 */
#include "libraryviews/mixes/MixContextMenu.h"

#include "musicdb/repository/MusicRepository.h"

juce::PopupMenu makeMixContextMenu(bool exportRunning)
{
    juce::PopupMenu ratings;
    for (int id = MixMenuItem::firstRating; id <= MixMenuItem::lastRating; ++id)
        ratings.addItem(id, juce::String(id - MixMenuItem::firstRating));
    juce::PopupMenu menu;
    menu.addSubMenu(juce::translate("mix_rating"), ratings);
    menu.addItem(MixMenuItem::getInfo, juce::translate("get_info"));
    menu.addSeparator();
    menu.addItem(MixMenuItem::exportMix, juce::translate("export"), !exportRunning);
    menu.addSeparator();
    menu.addItem(MixMenuItem::deleteFromLibrary, juce::translate("delete_from_library"));
    return menu;
}

void setMixRatings(MusicRepository& repository, const std::vector<juce::int64>& mixIds, int rating)
{
    {
        MusicRepository::WriteLock lock(repository);
        ScopedTransaction transaction(repository.getDatabase());
        for (const auto mixId : mixIds)
        {
            // The record is read under the same write lock that stores it, so its other fields go
            // back as they were.
            auto record = repository.getMix(lock, mixId);
            record.rating = rating;
            repository.updateMix(lock, transaction, mixId, record);
        }
        transaction.commit();
    }
    // The inner block has ended, so the write lock and the transaction are gone before the flush.
    repository.flush();
}
