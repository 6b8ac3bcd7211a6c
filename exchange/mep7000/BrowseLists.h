#pragma once

#include "exchange/mep7000/AtomWriter.h"
#include "exchange/mep7000/TrackOrders.h"

namespace mep7000
{
// Writes PDBL.DB: the "pdbl" atom under pddb with the browse indices of genre, artist and album
// (each a sorted track list and its group lists) and the title index (a sorted track list).
void writeBrowseLists(const TrackOrders& orders, juce::OutputStream& stream, AtomWriter& pddb);

// One "pdbi" atom under pdbl for genre, artist or album: the tracks in the category's order, then
// one group list per level from the category's own down to albums.
void writeBrowseIndex(const TrackOrders& orders, AtomWriter& pdbl, Category category);

// Called while PDBL.DB is written, before its atom is committed (tests make it throw); none when empty.
void setBrowseListsProbe(std::function<void()> probe);
} // namespace mep7000
