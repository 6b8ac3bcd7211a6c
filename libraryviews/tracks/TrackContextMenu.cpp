/*
 * Builds the track menu out of item ids and writes a rating into the records of several tracks.
 * The menu carries ids and translated texts but performs nothing itself, and the writer expects
 * the finished rating, not the id of the menu item.
 */
#include "libraryviews/tracks/TrackContextMenu.h"

#include "musicdb/records/TrackColumns.h"
#include "musicdb/repository/MusicRepository.h"

juce::PopupMenu makeTrackContextMenu(size_t selectedCount, const juce::String& deleteItemKey, bool withAnalyseItem)
{
    juce::PopupMenu ratings;
    // The label is the id's distance from firstRating, so id 4 reads "3".
    for (int id = TrackMenuItem::firstRating; id <= TrackMenuItem::lastRating; ++id)
        ratings.addItem(id, juce::String(id - TrackMenuItem::firstRating));
    juce::PopupMenu menu;
    menu.addSubMenu(juce::translate("track_rating"), ratings);
    menu.addItem(TrackMenuItem::getInfo, juce::translate("get_info"));
    menu.addSeparator();
    if (selectedCount == 1)
        menu.addItem(TrackMenuItem::showInExplorer, juce::translate("show_in_explorer"));
    if (withAnalyseItem)
        menu.addItem(TrackMenuItem::analyseNow, juce::translate("analyse_now"));
    menu.addSeparator();
    menu.addItem(TrackMenuItem::deleteFromLibrary, juce::translate(deleteItemKey));
    return menu;
}

void setTrackRatings(MusicRepository& repository, const std::vector<juce::int64>& trackIds, int rating)
{
    {
        // One write lock spans the whole loop, so no other writer gets between reading a record
        // and storing it. It is released before the flush.
        MusicRepository::WriteLock lock(repository);
        for (const auto id : trackIds)
            if (const auto record = repository.getTrack(lock, id, false))
            {
                // The rating goes into a copy; the object getTrack returned stays unchanged.
                auto rated = *record;
                rated.rating = rating;
                repository.updateTrack(lock, id, rated, trackColumnBit(TrackColumn::rating), false);
            }
    }
    repository.flush();
}
